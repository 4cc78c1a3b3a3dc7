// The user's input on a Qt dialog, carried out as real key presses and mouse clicks.
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"

namespace gesnpx {
inline namespace v1 {

// One character as a key press: Qt's key code for it and the character as its text.
void QtScriptedBackend::TypeCharacter(HWND window, UINT box, char character) {
  const QChar typed = QChar::fromLatin1(character);
  QTest::sendKeyEvent(QTest::Click, ControlWidget(window, box),
                      static_cast<Qt::Key>(typed.toUpper().unicode()), QString(typed),
                      Qt::NoModifier);
}

// As Ctrl+V pastes, with the script's text in place of the clipboard's, which is the user's.
void QtScriptedBackend::Paste(HWND window, UINT box, std::string_view text) {
  PasteInto(window, box, text);
}

// Selected as the program selects, since Ctrl+A would also take the user's primary selection on
// X11; then deleted by its key.
void QtScriptedBackend::Clear(HWND window, UINT box) {
  Control(window, box)->SetSelection(0, -1);
  QTest::keyClick(ControlWidget(window, box), Qt::Key_Delete);
}

// With the keyboard: the first entry, then down to the one wanted.
void QtScriptedBackend::Pick(HWND window, UINT list, int position) {
  QWidget* picked = ControlWidget(window, list);
  QTest::keyClick(picked, Qt::Key_Home);
  for (int step = 0; step < position; ++step) {
    QTest::keyClick(picked, Qt::Key_Down);
  }
}

void QtScriptedBackend::Click(HWND window, UINT button) {
  QTest::mouseClick(ControlWidget(window, button), Qt::LeftButton);
}

void QtScriptedBackend::PressKey(HWND window, UINT control, DialogKey key) {
  QTest::keyClick(control != 0 ? ControlWidget(window, control) : &DialogWidget(window),
                  KeyOf(key));
}

// As the window system's close button does it, through the window.
void QtScriptedBackend::Close(HWND window) {
  if (QWindow* handle = DialogWidget(window).windowHandle()) {
    handle->close();
  }
}

}  // namespace v1
}  // namespace gesnpx
