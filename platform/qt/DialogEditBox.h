#pragma once

#include <QBasicTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>

// A single-line edit box of a dialog, with the window model's own rules: a Latin-1 text, a
// limit on what the user types or pastes (not on what the program sets), a selection that
// survives a move of the focus, and the characters that IsTypedIntoEditBox allows. An edit costs
// the same however long the text is: the text is laid out only where it shows, when the box is
// painted, a character at a time without kerning, as the original platform's box draws it.
class DialogEditBox : public QWidget {
 public:
  DialogEditBox(QWidget* parent, std::function<void()> changed);

  const std::string& Text() const noexcept { return text_; }
  // Replaces the whole text and puts the caret after it; reports a change when it is one.
  void SetText(std::string_view text);
  void SetLimit(int limit) noexcept { limit_ = limit; }
  void SetFrame(bool frame);

  // The selection as [start, end), and the end where the caret is.
  std::pair<int, int> Selection() const noexcept;
  int Caret() const noexcept { return caret_; }
  void Select(int anchor, int caret);
  // Deletes the selection, as a user's edit.
  void DeleteSelection();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What the user does to the text; each answers whether it was one of these keys.
  bool Edit(const QKeyEvent& event);
  bool Move(const QKeyEvent& event);
  void Type(char character);
  void Paste();
  void Copy() const;
  void Replace(int first, int last, std::string_view with);

  QRect TextArea() const;
  int PositionAt(int x) const;  // the caret position nearest to x in the box
  int Advance(char character) const noexcept {
    return advances_[static_cast<unsigned char>(character)];
  }
  void MeasureFont();
  void ShowCaret();

  std::function<void()> changed_;
  std::string text_;
  int limit_ = 0;
  int anchor_ = 0;
  int caret_ = 0;
  int scroll_ = 0;  // pixels of text left of the box, fixed when painted
  bool frame_ = true;
  bool caretShown_ = false;
  QBasicTimer blink_;
  std::array<int, 256> advances_{};
};
