#include "DialogLineEdit.h"

#include <QFocusEvent>

QValidator::State Latin1Validator::validate(QString& input, int& /*position*/) const {
  for (const QChar character : input) {
    if (character.unicode() > 0xFF) {
      return Invalid;
    }
  }
  return Acceptable;
}

DialogLineEdit::DialogLineEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new Latin1Validator(this));
}

DialogLineEdit::Selection DialogLineEdit::Current() const {
  const int caret = cursorPosition();
  if (!hasSelectedText()) {
    return {caret, caret};
  }
  const int start = selectionStart();
  const int end = start + static_cast<int>(selectedText().size());
  return {caret == start ? end : start, caret};
}

void DialogLineEdit::Restore(Selection selection) {
  setSelection(selection.anchor, selection.caret - selection.anchor);
}

void DialogLineEdit::SetMaxLengthKeepingSelection(int length) {
  if (maxLength() == length) {
    return;
  }
  const Selection kept = Current();
  setMaxLength(length);
  Restore(kept);
}

void DialogLineEdit::focusOutEvent(QFocusEvent* event) {
  const Selection kept = Current();
  QLineEdit::focusOutEvent(event);
  Restore(kept);
}
