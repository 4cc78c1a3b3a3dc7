#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A virtual X display with a window manager on it, for as long as the object lives: Xvfb on a
// display number it picks itself, and openbox, ready once it runs its startup command.
// Nothing when a program is missing or does not start, with the reason in why.
class XSession {
 public:
  static std::optional<XSession> Start(std::string& why);
  ~XSession();
  XSession(XSession&& other) noexcept;
  XSession& operator=(XSession&&) = delete;
  XSession(const XSession&) = delete;

  // ":N", for DISPLAY.
  const std::string& Display() const noexcept { return display_; }

 private:
  XSession() = default;

  std::string display_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
};

// Calls done until it answers true or the time is up; answers the last answer. For conditions
// that no program can wait on by itself.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Starts a program with arguments (no shell), its standard output to a pipe when output is
// given, with environment entries that replace this process's own of the same names; its
// standard error is dropped. -1 when it does not start.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int* output = nullptr);

// Ends a child: SIGTERM, then waits for it.
void Stop(pid_t child);
