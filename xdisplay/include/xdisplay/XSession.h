#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// A virtual X display with a window manager on it, for as long as the object lives: Xvfb on a
// display number it picks itself, with a screen of the size given (width x height x depth),
// and openbox, ready once it runs its startup command. Nothing when a program is missing or
// does not start, with the reason in why.
class XSession {
 public:
  static std::optional<XSession> Start(std::string& why, const std::string& screen = "1024x768x24");
  ~XSession();
  XSession(XSession&& other) noexcept;
  XSession& operator=(XSession&&) = delete;
  XSession(const XSession&) = delete;

  // ":N", for DISPLAY.
  const std::string& Display() const noexcept { return display_; }

  // Ends the X server as a crash does (SIGKILL) and waits for its end, by which every client's
  // connection is closed.
  void KillServer();

 private:
  XSession() = default;

  std::string display_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
};
