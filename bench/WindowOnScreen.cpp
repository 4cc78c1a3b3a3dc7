#include "WindowOnScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The process that says it owns the window, 0 when it does not say.
pid_t OwnerOf(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  pid_t owner = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &value) == Success &&
      value && type == XA_CARDINAL && format == 32 && count == 1) {
    owner = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(value));
  }
  if (value) {
    XFree(value);
  }
  return owner;
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Waits for the next event until the deadline; false when none came.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (!XPending(display)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) {
      return false;
    }
  }
  XNextEvent(display, &event);
  return true;
}

// The windows asked about may be gone by then, those of earlier runs; that is no fault.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

}  // namespace

// The client's own connection to the display, closed with it.
struct WindowOnScreen::Connection {
  explicit Connection(Display* opened) : display(opened) {}
  ~Connection() { XCloseDisplay(display); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display;
};

std::optional<WindowOnScreen> WindowOnScreen::Watch(const std::string& display) {
  XSetErrorHandler(IgnoreError);
  Display* opened = XOpenDisplay(display.c_str());
  if (!opened) {
    return std::nullopt;
  }
  // The window manager reparents each window it frames and maps the frame, both reported to
  // the root's watchers.
  XSelectInput(opened, DefaultRootWindow(opened), SubstructureNotifyMask);
  XSync(opened, False);
  return WindowOnScreen(std::make_unique<Connection>(opened));
}

WindowOnScreen::WindowOnScreen(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}
WindowOnScreen::WindowOnScreen(WindowOnScreen&& other) noexcept = default;
WindowOnScreen::~WindowOnScreen() = default;

std::optional<Clock::time_point> WindowOnScreen::Wait(pid_t process,
                                                      std::chrono::milliseconds limit) {
  Display* const display = connection_->display;
  const Clock::time_point deadline = Clock::now() + limit;
  Window window = None;
  XEvent event{};
  while (NextEvent(display, event, deadline)) {
    if (event.type == ReparentNotify && window == None &&
        OwnerOf(display, event.xreparent.window) == process) {
      window = event.xreparent.window;
      // Its own mapping comes to its watchers only; it may be mapped already.
      XSelectInput(display, window, StructureNotifyMask);
    } else if (event.type != MapNotify || window == None) {
      continue;
    }
    if (Viewable(display, window)) {
      return Clock::now();
    }
  }
  return std::nullopt;
}
