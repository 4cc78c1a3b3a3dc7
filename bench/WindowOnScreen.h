#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// Watches an X display for a process's window coming on screen: mapped, with the frame that
// the window manager put around it, so that it is viewable. Watching starts with the object,
// so a window mapped after it is seen, however soon.
class WindowOnScreen {
 public:
  // Nothing when the display cannot be opened.
  static std::optional<WindowOnScreen> Watch(const std::string& display);
  ~WindowOnScreen();
  WindowOnScreen(WindowOnScreen&& other) noexcept;
  WindowOnScreen& operator=(WindowOnScreen&&) = delete;
  WindowOnScreen(const WindowOnScreen&) = delete;

  // Waits for a window of the process (by its _NET_WM_PID) to be viewable in a frame; the
  // moment it was seen so, or nothing after the limit.
  std::optional<std::chrono::steady_clock::time_point> Wait(pid_t process,
                                                            std::chrono::milliseconds limit);

 private:
  struct Connection;
  explicit WindowOnScreen(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};
