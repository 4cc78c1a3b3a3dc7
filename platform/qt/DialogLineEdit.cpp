/*
 * Keeps an edit box's text in Latin-1 and its selection in place across focus and limit changes.
 * Current and Restore bracket the Qt calls that would lose the selection, while typed characters
 * go through insert, so the validator and length limit still apply.
 */
#include "DialogLineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "gesnpx/platform/controls/TypedCharacters.h"

QValidator::State Latin1Validator::validate(QString& input, int& /*position*/) const {
  for (const QChar character : input) {
    if (character.unicode() > 0xFF) {
      return Invalid;
    }
  }
  return Acceptable;
}

DialogLineEdit::DialogLineEdit(QWidget* parent) : QLineEdit(parent) {
  // The box is the validator's parent and deletes it; setValidator takes no ownership.
  setValidator(new Latin1Validator(this));
}

DialogLineEdit::Selection DialogLineEdit::Current() const {
  const int caret = cursorPosition();
  if (!hasSelectedText()) {
    return {caret, caret};
  }
  const int start = selectionStart();
  const int end = start + static_cast<int>(selectedText().size());
  // The anchor is the end opposite the caret: with 2 to 5 selected and the caret at 2, this gives
  // {5, 2}, which Restore selects backwards with length -3.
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

void DialogLineEdit::keyPressEvent(QKeyEvent* event) {
  // Keys with Ctrl or Meta are commands; a control character's key edits, as Qt has it.
  const QString text = event->text();
  const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  // The range test must precede the cast: U+0141 would otherwise be cut to 0x41, an A.
  if (!command && text.size() == 1 && text.front().unicode() <= 0xFF &&
      IsTypedIntoEditBox(static_cast<char>(text.front().unicode()))) {
    if (!isReadOnly()) {
      insert(text);
    }
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}
