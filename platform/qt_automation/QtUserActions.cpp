// The user's actions on a Qt dialog, carried out as real key presses and mouse clicks.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>

#include "gesnpx/platform/controls/TypedCharacters.h"
#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"

namespace {

constexpr std::array<Qt::Key, 4> kQtKeys{Qt::Key_Return, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Tab};

QString FromLatin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

const DialogItem* ItemOf(const DialogTemplate& dialog, UINT control) {
  const auto found = std::find_if(dialog.items.begin(), dialog.items.end(),
                                  [&](const DialogItem& item) { return item.id == control; });
  return found == dialog.items.end() ? nullptr : &*found;
}

// The widget of a control that the user can act on as the action's kind needs, which then
// takes the focus; nullptr for one that is disabled, hidden, of another kind or a frame.
QWidget* Reachable(QtBackend& backend, HWND window, UINT control, ControlKind kind) {
  const DialogItem* item = ItemOf(backend.TemplateOf(window), control);
  const ControlView* view = backend.Control(window, control);
  if (!item || !view || item->kind != kind || !view->Enabled() || !view->Visible() ||
      item->IsGroupBox()) {
    return nullptr;
  }
  backend.SetFocus(window, control);
  return backend.ControlWidget(window, control);
}

// Where a key goes: the control with the focus, or the dialog when none can take it.
QWidget& KeyTarget(QtBackend& backend, HWND window) {
  const UINT focus = backend.Focus(window);
  const ControlView* focused = backend.Control(window, focus);
  return focused && focused->Enabled() && focused->Visible() ? *backend.ControlWidget(window, focus)
                                                             : backend.DialogWidget(window);
}

// One character as a key press: Qt's key code for it and the character as its text. A
// character that is not typed has no key of its own.
void TypeCharacter(QWidget& box, char byte) {
  const QChar character = QChar::fromLatin1(byte);
  const auto code = IsTypedIntoEditBox(byte) ? static_cast<Qt::Key>(character.toUpper().unicode())
                                             : Qt::Key_unknown;
  QTest::sendKeyEvent(QTest::Click, &box, code, QString(character), Qt::NoModifier);
}

void Type(QtBackend& backend, HWND window, const std::string& text) {
  // Each key goes where the focus is by then: a handler may have moved it.
  for (const char character : text) {
    const UINT focus = backend.Focus(window);
    const DialogItem* item = ItemOf(backend.TemplateOf(window), focus);
    if (!backend.IsOpen(window) || !item || item->kind != ControlKind::Edit) {
      return;
    }
    TypeCharacter(*backend.ControlWidget(window, focus), character);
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
void Pick(QWidget& list, int count, int position) {
  if (position < 0 || position >= count) {
    return;
  }
  QTest::keyClick(&list, Qt::Key_Home);
  for (int step = 0; step < position; ++step) {
    QTest::keyClick(&list, Qt::Key_Down);
  }
}

}  // namespace

void QtScriptedBackend::Perform(HWND window, const UserAction& action) {
  const UserAction* first = script_.data();
  const bool inScript = &action >= first && &action < first + script_.size();
  TakeScreenshots(window, inScript ? static_cast<std::size_t>(&action - first) : script_.size());
  switch (action.kind) {
    case UserActionKind::Type:
      if (Reachable(*this, window, action.control, ControlKind::Edit)) {
        ::Type(*this, window, action.text);
      }
      break;
    case UserActionKind::Paste:
      if (QWidget* box = Reachable(*this, window, action.control, ControlKind::Edit)) {
        ::Paste(*box, action.text);
      }
      break;
    case UserActionKind::Clear:
      if (QWidget* box = Reachable(*this, window, action.control, ControlKind::Edit)) {
        ::Clear(*box);
      }
      break;
    case UserActionKind::Select:
      if (QWidget* list = Reachable(*this, window, action.control, ControlKind::ComboBox)) {
        Pick(*list, List(window, action.control)->Count(), action.position);
      }
      break;
    case UserActionKind::SelectText:
      if (QWidget* list = Reachable(*this, window, action.control, ControlKind::ComboBox)) {
        const ListView& entries = *List(window, action.control);
        Pick(*list, entries.Count(), FindListEntry(entries, action.text));
      }
      break;
    case UserActionKind::Click:
      if (QWidget* button = Reachable(*this, window, action.control, ControlKind::Button)) {
        QTest::mouseClick(button, Qt::LeftButton);
      }
      break;
    case UserActionKind::Key:
      QTest::keyClick(&KeyTarget(*this, window), kQtKeys[static_cast<std::size_t>(action.key)]);
      break;
    case UserActionKind::Close:
      // As the window system's close button does it, through the window.
      if (QWindow* handle = DialogWidget(window).windowHandle()) {
        handle->close();
      }
      break;
    case UserActionKind::Dump:
    case UserActionKind::Expect:
    case UserActionKind::Stop:
      break;
  }
}
