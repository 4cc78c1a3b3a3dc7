#include "DialogEditBox.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "Contrast.h"
#include "Latin1.h"
#include "gesnpx/platform/window/Messages.h"
#include "gesnpx/platform/window/TypedCharacters.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// The keys of a redo on every desktop, whichever the desktop's own binding is.
constexpr std::array<QKeyCombination, 2> kRedoKeys{Qt::CTRL | Qt::Key_Y,
                                                   Qt::CTRL | Qt::SHIFT | Qt::Key_Z};

bool IsRedo(const QKeyEvent& event) {
  return event.matches(QKeySequence::Redo) ||
         std::ranges::find(kRedoKeys, event.keyCombination()) != kRedoKeys.end();
}

bool IsLatin1(const QString& text) {
  return std::ranges::all_of(text, [](QChar character) { return character.unicode() <= 0xFF; });
}

}  // namespace

DialogEditBox::DialogEditBox(QWidget* parent, std::function<void()> changed)
    : QLineEdit(parent), changed_(std::move(changed)), limit_(kDefaultTextLimit) {
  // Qt's own limit would cut what the program sets; the window model's is kept here instead.
  setMaxLength(std::numeric_limits<int>::max());
  // A dropped text would bypass the rules of a paste.
  setAcceptDrops(false);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!shown_) {
      kept_ = {cursorPosition(), cursorPosition()};
    }
    changed_();
  });
}

std::string DialogEditBox::Text() const {
  return ToLatin1(text());
}

void DialogEditBox::SetText(std::string_view text) {
  setText(FromLatin1(text));
}

std::pair<int, int> DialogEditBox::AnchorAndCaret() const {
  if (!hasSelectedText()) {
    return {cursorPosition(), cursorPosition()};
  }
  const int caret = cursorPosition();
  return {caret == selectionStart() ? selectionEnd() : selectionStart(), caret};
}

std::pair<int, int> DialogEditBox::Selection() const {
  const auto [anchor, caret] = shown_ ? AnchorAndCaret() : kept_;
  return std::minmax(anchor, caret);
}

void DialogEditBox::Select(int anchor, int caret) {
  const int length = static_cast<int>(text().size());
  anchor = std::clamp(anchor, 0, length);
  caret = std::clamp(caret, 0, length);
  if (!shown_) {
    kept_ = {anchor, caret};
    setCursorPosition(caret);
  } else if (anchor == caret) {
    deselect();
    setCursorPosition(caret);
  } else {
    setSelection(anchor, caret - anchor);
  }
}

template <typename Edit>
void DialogEditBox::OnSelection(Edit edit) {
  if (shown_) {
    edit();
    return;
  }
  shown_ = true;
  Select(kept_.first, kept_.second);
  edit();
  kept_ = AnchorAndCaret();
  shown_ = false;
  setCursorPosition(kept_.second);
}

void DialogEditBox::DeleteSelection() {
  OnSelection([this] {
    if (hasSelectedText()) {
      del();
    }
  });
}

int DialogEditBox::Room() const {
  const auto [first, last] = Selection();
  return std::max(0, limit_ - (static_cast<int>(text().size()) - (last - first)));
}

bool DialogEditBox::TakesTyped(const QString& typed) const {
  return IsLatin1(typed) && FirstUntypedCharacter(ToLatin1(typed)) == std::string::npos &&
         typed.size() <= Room();
}

void DialogEditBox::PasteText(const QString& pasted) {
  OnSelection([&] { PasteLine(pasted); });
}

void DialogEditBox::PasteLine(const QString& pasted) {
  // A text that the box cannot hold is not pasted in part.
  const QByteArray text = pasted.toUtf8();
  const std::string_view line =
      PastedLine({text.constData(), static_cast<std::size_t>(text.size())});
  const QString shown = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  if (!IsLatin1(shown)) {
    QApplication::beep();
    return;
  }
  const QString held = FromLatin1(WithoutUntypedCharacters(ToLatin1(shown)));
  const int room = Room();
  if (held.size() > room) {
    QApplication::beep();
  }
  if (!held.isEmpty() && room > 0) {
    insert(held.left(room));
  } else if (hasSelectedText()) {
    del();
  }
}

void DialogEditBox::Told(const std::function<void()>& edit) {
  const QString before = text();
  edit();
  const QString after = text();
  if (!QAccessible::isActive() || after == before) {
    return;
  }
  // Only the part that changed, as a typed key's change is heard.
  qsizetype first = 0;
  while (first < before.size() && first < after.size() && before[first] == after[first]) {
    ++first;
  }
  qsizetype kept = 0;
  while (kept < before.size() - first && kept < after.size() - first &&
         before[before.size() - 1 - kept] == after[after.size() - 1 - kept]) {
    ++kept;
  }
  QAccessibleTextUpdateEvent changed(this, static_cast<int>(first),
                                     before.mid(first, before.size() - first - kept),
                                     after.mid(first, after.size() - first - kept));
  changed.setCursorPosition(cursorPosition());
  QAccessible::updateAccessibility(&changed);
}

void DialogEditBox::keyPressEvent(QKeyEvent* event) {
  // A key reaches the box that has the focus, even before its window has shown it so.
  ShowSelection();
  if (event->matches(QKeySequence::Undo)) {
    Told([this] { undo(); });
    event->accept();
    return;
  }
  if (IsRedo(*event)) {
    Told([this] { redo(); });
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    PasteText(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  // A key that types: Qt's line edit inserts the text of a key without Ctrl or Meta.
  const QString typed = event->text();
  const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  if (!command && !typed.isEmpty() && typed.front().isPrint() && !TakesTyped(typed)) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DialogEditBox::inputMethodEvent(QInputMethodEvent* event) {
  ShowSelection();
  if (event->commitString().isEmpty() || TakesTyped(event->commitString())) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QApplication::beep();
  QInputMethodEvent refused(event->preeditString(), event->attributes());
  QLineEdit::inputMethodEvent(&refused);
}

void DialogEditBox::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the primary selection at the caret the press put.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void DialogEditBox::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  // Qt names its entries by their text only, which shows each one's shortcut after a tab.
  const auto entryOf = [&menu](QKeySequence::StandardKey key) -> QAction* {
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
      if (!shortcut.isEmpty() && action->text().section(u'\t', 1) == shortcut) {
        return action;
      }
    }
    return nullptr;
  };
  // The menu's paste follows the rules of every paste; its undo and redo are heard as the
  // keys' are.
  const std::array<std::pair<QKeySequence::StandardKey, std::function<void()>>, 3> entries{{
      {QKeySequence::Paste, [this] { PasteText(QGuiApplication::clipboard()->text()); }},
      {QKeySequence::Undo, [this] { Told([this] { undo(); }); }},
      {QKeySequence::Redo, [this] { Told([this] { redo(); }); }},
  }};
  for (const auto& [key, edit] : entries) {
    if (QAction* entry = entryOf(key)) {
      entry->disconnect();
      connect(entry, &QAction::triggered, this, edit);
    }
  }
  menu->exec(event->globalPos());
}

void DialogEditBox::SetBordered(bool bordered) {
  bordered_ = bordered;
  setFrame(false);
  SetInnerMargin(innerMargin_);
}

void DialogEditBox::SetInnerMargin(int pixels) {
  innerMargin_ = pixels;
  const int border = bordered_ ? 1 : 0;
  setTextMargins(border + pixels, border, border + pixels, border);
}

void DialogEditBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!bordered_) {
    return;
  }
  QPainter painter(this);
  const QPalette& colours = palette();
  // The focus shows in the border as the style shows it; else a line that stands out from the
  // window around the box and from the box's own ground, whatever the palette.
  const QColor line =
      hasFocus() ? colours.color(QPalette::Highlight)
                 : LineColour(colours.color(QPalette::Window), colours.color(QPalette::WindowText),
                              {colours.color(QPalette::Window), colours.color(QPalette::Base)});
  // The border fills the outermost of the screen's pixels that the box paints, each one whole:
  // at a fractional ratio a line of the window's own pixel would fall between them, or leave
  // some of the box's ground outside it. Qt fills a pixel whose centre the box covers, the
  // one where an edge halves it too.
  const double ratio = devicePixelRatioF();
  const QPoint at = mapTo(window(), QPoint());
  const auto first = [ratio](int position) { return std::floor(position * ratio + 0.5); };
  const double left = first(at.x()) / ratio - at.x();
  const double top = first(at.y()) / ratio - at.y();
  const double right = first(at.x() + width()) / ratio - at.x();
  const double bottom = first(at.y() + height()) / ratio - at.y();
  const double pixel = 1 / ratio;
  painter.fillRect(QRectF(left, top, right - left, pixel), line);
  painter.fillRect(QRectF(left, bottom - pixel, right - left, pixel), line);
  painter.fillRect(QRectF(left, top, pixel, bottom - top), line);
  painter.fillRect(QRectF(right - pixel, top, pixel, bottom - top), line);
}

void DialogEditBox::ShowSelection() {
  if (!shown_) {
    shown_ = true;
    Select(kept_.first, kept_.second);
  }
}

void DialogEditBox::focusInEvent(QFocusEvent* event) {
  // Back before Qt's line edit sees the focus, which selects all only where nothing is.
  ShowSelection();
  QLineEdit::focusInEvent(event);
}

void DialogEditBox::focusOutEvent(QFocusEvent* event) {
  // The box's own menu edits the selection it shows.
  if (event->reason() != Qt::PopupFocusReason && shown_) {
    kept_ = AnchorAndCaret();
    shown_ = false;
  }
  QLineEdit::focusOutEvent(event);
  if (!shown_) {
    deselect();
    setCursorPosition(kept_.second);
  }
}

}  // namespace v1
}  // namespace gesnpx
