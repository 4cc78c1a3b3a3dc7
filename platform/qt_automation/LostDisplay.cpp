#include "LostDisplay.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

namespace gesnpx {
inline namespace v1 {

void EndIfDisplayLost() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* x = x11 ? x11->connection() : nullptr;
  if (!x) {
    return;
  }
  int error = xcb_connection_has_error(x);
  // Qt's reader of events learns of the server's end in its own time; the socket tells at once.
  pollfd hungUp{xcb_get_file_descriptor(x), POLLRDHUP, 0};
  if (error == 0 && ::poll(&hungUp, 1, 0) == 1 &&
      (hungUp.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
    error = XCB_CONN_ERROR;
  }
  if (error != 0) {
    qWarning("The X11 connection broke (error %d). Did the X11 server die?", error);
    std::exit(1);
  }
}

}  // namespace v1
}  // namespace gesnpx
