#pragma once

#include <QMetaObject>
#include <QWidget>

namespace gesnpx {
inline namespace v1 {

// The states a window manager may put a window in that a fixed window does not take.
inline constexpr Qt::WindowStates kOtherWindowStates =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Undoes such a state once the window manager has put the window in it: what a manager offers
// anyway (openbox offers every dialog minimise and full screen) leaves a fixed window at its
// size and place. Minimised, a modal window would leave nothing on screen to answer.
inline void UndoOtherWindowStates(QWidget& window) {
  if (window.windowState() & kOtherWindowStates) {
    QMetaObject::invokeMethod(
        &window,
        [&window] {
          window.setWindowState(window.windowState() & ~kOtherWindowStates);
          window.activateWindow();
        },
        Qt::QueuedConnection);
  }
}

}  // namespace v1
}  // namespace gesnpx
