// The user's actions on a Qt dialog, carried out as real key presses and mouse clicks.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <array>

#include "Latin1.h"
#include "QtDialogWindow.h"
#include "gesnpx/platform/controls/TypedCharacters.h"
#include "gesnpx/platform/qt/QtBackend.h"

namespace {

constexpr std::array<Qt::Key, 4> kQtKeys{Qt::Key_Return, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Tab};

// The control that the user can act on as the action's kind needs, which then takes the focus;
// nullptr for one that is disabled, hidden, of another kind or a frame.
QtControl* Reachable(QtDialogWindow& open, UINT control, ControlKind kind) {
  QtControl* found = open.Find(control);
  if (!found || found->Item().kind != kind || !found->Enabled() || !found->Visible() ||
      found->Item().IsGroupBox()) {
    return nullptr;
  }
  open.SetFocus(control);
  return found;
}

// Where a key goes: the control with the focus, or the dialog when none can take it.
QWidget& KeyTarget(QtDialogWindow& open) {
  const QtControl* focused = open.Find(open.Focus());
  return focused && focused->Enabled() && focused->Visible() ? focused->Widget() : open;
}

// One character as a key press: Qt's key code for it and the character as its text. A
// character that is not typed has no key of its own.
void TypeCharacter(QWidget& box, char byte) {
  const QChar character = QChar::fromLatin1(byte);
  const auto code = IsTypedIntoEditBox(byte) ? static_cast<Qt::Key>(character.toUpper().unicode())
                                             : Qt::Key_unknown;
  QTest::sendKeyEvent(QTest::Click, &box, code, QString(character), Qt::NoModifier);
}

void Type(QtDialogWindow& open, const std::string& text) {
  // Each key goes where the focus is by then: a handler may have moved it.
  for (const char character : text) {
    const QtControl* focused = open.Find(open.Focus());
    if (open.Ended() || !focused || focused->Item().kind != ControlKind::Edit) {
      return;
    }
    TypeCharacter(focused->Widget(), character);
  }
}

// Through the clipboard and Ctrl+V, as the user pastes; the clipboard's text is put back.
void Paste(QWidget& box, const std::string& text) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const QString kept = clipboard.text();
  clipboard.setText(FromLatin1(text));
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  clipboard.setText(kept);
}

void Clear(QWidget& box) {
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&box, Qt::Key_Delete);
}

// With the keyboard: the first entry, then down to the one wanted.
void Pick(QtControl& list, int position) {
  if (position < 0 || position >= list.Entries()->Count()) {
    return;
  }
  QTest::keyClick(&list.Widget(), Qt::Key_Home);
  for (int step = 0; step < position; ++step) {
    QTest::keyClick(&list.Widget(), Qt::Key_Down);
  }
}

}  // namespace

void QtBackend::Perform(HWND window, const UserAction& action) {
  QtDialogWindow& open = Of(window);
  const auto* first = script_ ? script_->data() : nullptr;
  const bool inScript = first && &action >= first && &action < first + script_->size();
  TakeScreenshots(window, inScript ? static_cast<std::size_t>(&action - first)
                                   : (script_ ? script_->size() : 0));
  switch (action.kind) {
    case UserActionKind::Type:
      if (Reachable(open, action.control, ControlKind::Edit)) {
        Type(open, action.text);
      }
      break;
    case UserActionKind::Paste:
      if (QtControl* box = Reachable(open, action.control, ControlKind::Edit)) {
        Paste(box->Widget(), action.text);
      }
      break;
    case UserActionKind::Clear:
      if (QtControl* box = Reachable(open, action.control, ControlKind::Edit)) {
        Clear(box->Widget());
      }
      break;
    case UserActionKind::Select:
      if (QtControl* list = Reachable(open, action.control, ControlKind::ComboBox)) {
        Pick(*list, action.position);
      }
      break;
    case UserActionKind::Click:
      if (QtControl* button = Reachable(open, action.control, ControlKind::Button)) {
        QTest::mouseClick(&button->Widget(), Qt::LeftButton);
      }
      break;
    case UserActionKind::Key:
      QTest::keyClick(&KeyTarget(open), kQtKeys[static_cast<std::size_t>(action.key)]);
      break;
    case UserActionKind::Close:
      // As the window system's close button does it, through the window.
      if (QWindow* handle = open.windowHandle()) {
        handle->close();
      }
      break;
    case UserActionKind::Dump:
      break;
  }
}
