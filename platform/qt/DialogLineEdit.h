#pragma once

#include <QLineEdit>
#include <QValidator>

// Refuses every character that has no Latin-1 byte, so that a box never holds a text that the
// window model cannot carry.
class Latin1Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

// An edit box of a dialog. Its selection survives a move of the focus, as the window model's
// does; Qt's own line edit drops it. A key types its character when the platform's rule says
// so, not when Qt's does.
class DialogLineEdit : public QLineEdit {
 public:
  explicit DialogLineEdit(QWidget* parent);

  // Sets Qt's length limit without the caret jump that QLineEdit::setMaxLength makes.
  void SetMaxLengthKeepingSelection(int length);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Selection {
    int anchor;
    int caret;
  };
  Selection Current() const;
  void Restore(Selection selection);
};
