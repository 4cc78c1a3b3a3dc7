/*
 * Starts and ends the child processes that make up an X display for the tests. Start checks the
 * programs, starts Xvfb, learns the display number through a pipe and only then starts openbox
 * with that number as DISPLAY. The session owns both process ids from the moment they exist, so an
 * early return ends what was already started. Spawn, Stop and WaitUntil also serve callers outside
 * the session.
 */
#include "display/XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace {

// Xvfb and openbox each get this limit in turn, so Start may take about 40 seconds before it gives
// up.
constexpr std::chrono::seconds kStartLimit{20};

// The display number that Xvfb writes to the descriptor it is given, once it is ready.
std::optional<std::string> ReadDisplayNumber(int descriptor) {
  // Collected a byte at a time up to the newline: "99\n" gives "99".
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{descriptor, POLLIN, 0};
    // Waits at most a second at a time so that the deadline is looked at again; a timeout and an
    // interrupted call both just retry.
    if (::poll(&ready, 1, 1000) <= 0) {
      continue;
    }
    char digit = 0;
    // End of file means that the writer has gone without finishing its line.
    if (::read(descriptor, &digit, 1) != 1) {
      return std::nullopt;
    }
    if (digit == '\n') {
      return number;
    }
    number += digit;
  }
  return std::nullopt;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int* output) {
  // The entries given replace those of this process with the same name.
  const auto overridden = [&](std::string_view entry) {
    // The name is compared with its '=', so "DISPLAY=:5" replaces "DISPLAY=:0" but leaves
    // "DISPLAYS=1" alone. An entry given must therefore hold an '='.
    return std::any_of(environment.begin(), environment.end(), [&](const std::string& given) {
      const std::size_t name = given.find('=');
      return entry.substr(0, name + 1) == std::string_view(given).substr(0, name + 1);
    });
  };
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    if (!overridden(*entry)) {
      entries.emplace_back(*entry);
    }
  }
  entries.insert(entries.end(), environment.begin(), environment.end());
  // These pointers lead into entries, which must not change from here until the spawn.
  std::vector<char*> envp;
  for (std::string& entry : entries) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (output) {
    // Close-on-exec keeps both ends out of other children, which would otherwise hold the pipe
    // open; the copy made by dup2 does not carry the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
      return -1;
    }
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With this process's write end closed, a reader sees the end of the output once the child has
  // closed its own. The read end is the caller's to close.
  if (output) {
    ::close(pipeEnds[1]);
    *output = failed ? -1 : pipeEnds[0];
    if (failed) {
      ::close(pipeEnds[0]);
    }
  }
  return failed ? -1 : child;
}

void Stop(pid_t child) {
  // kill takes 0 and -1 as whole groups of processes, so an id that was never set must not reach
  // it.
  if (child > 0) {
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
  }
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // done is asked before the clock, so even a limit of zero gives it one try.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::optional<XSession> XSession::Start(std::string& why) {
  // The last three are not started here, but a session is refused without them.
  for (const char* program : {"Xvfb", "openbox", "xdotool", "wmctrl", "xprop"}) {
    if (RunCommand(std::string("command -v ") + program + " >/dev/null").status != 0) {
      why = std::string(program) + " is not installed (make deps installs it)";
      return std::nullopt;
    }
  }
  int ends[2] = {-1, -1};
  if (::pipe(ends) != 0) {
    why = "no pipe";
    return std::nullopt;
  }
  XSession session;
  // Xvfb writes its display number to the descriptor given, once it takes connections.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("Xvfb"),
                  const_cast<char*>("-displayfd"),
                  const_cast<char*>("3"),
                  const_cast<char*>("-screen"),
                  const_cast<char*>("0"),
                  const_cast<char*>("1024x768x24"),
                  const_cast<char*>("-nolisten"),
                  const_cast<char*>("tcp"),
                  nullptr};
  const int failed = posix_spawnp(&session.server_, "Xvfb", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  // This process's write end is closed by now, so an Xvfb that dies ends the read at once instead
  // of using up the limit.
  const std::optional<std::string> number = failed ? std::nullopt : ReadDisplayNumber(ends[0]);
  ::close(ends[0]);
  if (!number) {
    why = "Xvfb did not start";
    return std::nullopt;
  }
  session.display_ = ":" + *number;
  // openbox runs its startup command once it manages windows.
  const ScratchFolder folder;
  const std::string managing = folder.Path("managing");
  session.windowManager_ =
      Spawn({"openbox", "--startup", "touch " + managing}, {"DISPLAY=" + session.display_});
  if (session.windowManager_ < 0 ||
      !WaitUntil([&] { return std::filesystem::exists(managing); }, kStartLimit)) {
    why = "openbox did not start";
    return std::nullopt;
  }
  // Moved into the result; the session left here holds -1 twice and its destructor stops nothing.
  return session;
}

XSession::XSession(XSession&& other) noexcept
    : display_(std::move(other.display_)),
      server_(std::exchange(other.server_, -1)),
      windowManager_(std::exchange(other.windowManager_, -1)) {}

XSession::~XSession() {
  // The window manager is a client of the server, so it ends first, while its display still
  // exists.
  Stop(windowManager_);
  Stop(server_);
}
