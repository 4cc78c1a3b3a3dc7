#pragma once

#include <QRect>
#include <optional>

class QWidget;

namespace gesnpx {
inline namespace v1 {

// The frame that a window manager put around a shown window on an X display: its area on the
// root window in the X server's pixels, border and title bar included, once the manager has
// framed the window, made it the active one and drawn it so. Asked of the X server and the
// manager, not of Qt, which learns the frame's size in its own time or not at all. Nothing off
// X, where no window manager runs, or when the manager has not framed the window in time.
std::optional<QRect> WindowManagerFrame(const QWidget& shown, int limitMs);

}  // namespace v1
}  // namespace gesnpx
