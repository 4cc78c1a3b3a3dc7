/*
 * Brings up a private X display in two stages, each confirmed before the next begins. Start checks
 * the PATH, spawns Xvfb and reads its display number from a pipe, then spawns openbox on that
 * display and waits for a file that its startup command creates. The process ids are kept in the
 * XSession as they come, so a return on failure ends through its destructor what was started.
 * Moving a session hands those ids on, and the destructor stops the window manager before the
 * server.
 */
#include "xdisplay/XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "xdisplay/ChildProcess.h"

extern char** environ;

namespace {

// Applies to each of the two waits separately, so Start can take about 40 seconds before it gives
// up.
constexpr std::chrono::seconds kStartLimit{20};

// The display number that Xvfb writes to the descriptor it is given, once it is ready.
std::optional<std::string> ReadDisplayNumber(int descriptor) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{descriptor, POLLIN, 0};
    // Waits at most a second at a time, so the deadline is looked at again even when nothing
    // arrives; a timeout and an interrupted poll are both retried.
    if (::poll(&ready, 1, 1000) <= 0) {
      continue;
    }
    char digit = 0;
    // End of file lands here when Xvfb exits without a full line. That works only because Start
    // closes its own write end before calling.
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

// Whether a program of that name is on the PATH.
bool Installed(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t end = std::min(folders.find(':'), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, end)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    // The last folder has no colon after it, hence the limit: with "/usr/bin:/bin", end is 8 and 9
    // characters go, then end is 4 and 4 go, not 5, leaving nothing.
    folders.remove_prefix(std::min(end + 1, folders.size()));
  }
  return false;
}

// A new folder of its own under the temporary folder, removed with what is in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::error_code missing;
    const std::filesystem::path parent = std::filesystem::temp_directory_path(missing);
    std::string pattern = (parent / "xsession-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself. The path is kept only on success, so the
    // destructor removes nothing it did not make.
    if (!missing && ::mkdtemp(pattern.data())) {
      path_ = pattern;
    }
  }
  ~TemporaryFolder() {
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // Empty when the folder could not be made.
  const std::filesystem::path& Path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::optional<XSession> XSession::Start(std::string& why, const std::string& screen) {
  for (const char* program : {"Xvfb", "openbox", "xdotool", "wmctrl", "xprop"}) {
    if (!Installed(program)) {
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
  // Descriptor 3 must match the number passed after -displayfd below.
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("Xvfb"),
                  const_cast<char*>("-displayfd"),
                  const_cast<char*>("3"),
                  const_cast<char*>("-screen"),
                  const_cast<char*>("0"),
                  const_cast<char*>(screen.c_str()),
                  const_cast<char*>("-nolisten"),
                  const_cast<char*>("tcp"),
                  nullptr};
  const int failed = posix_spawnp(&session.server_, "Xvfb", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  const std::optional<std::string> number = failed ? std::nullopt : ReadDisplayNumber(ends[0]);
  ::close(ends[0]);
  if (!number) {
    why = "Xvfb did not start";
    return std::nullopt;
  }
  session.display_ = ":" + *number;
  // openbox runs its startup command once it manages windows.
  const TemporaryFolder folder;
  const std::string managing = (folder.Path() / "managing").string();
  // Checked before openbox is spawned, since with an empty path the marker would be a relative
  // "managing" in the current folder.
  if (folder.Path().empty()) {
    why = "no temporary folder";
    return std::nullopt;
  }
  session.windowManager_ =
      Spawn({"openbox", "--startup", "touch " + managing}, {"DISPLAY=" + session.display_});
  if (session.windowManager_ < 0 ||
      !WaitUntil([&] { return std::filesystem::exists(managing); }, kStartLimit)) {
    why = "openbox did not start";
    return std::nullopt;
  }
  return session;
}

// The source is left with -1 for both ids, so its destructor does not end the processes that now
// belong to the new object.
XSession::XSession(XSession&& other) noexcept
    : display_(std::move(other.display_)),
      server_(std::exchange(other.server_, -1)),
      windowManager_(std::exchange(other.windowManager_, -1)) {}

// The id is reset as the server is reaped, so a second call does nothing; openbox is left for the
// destructor.
void XSession::KillServer() {
  if (server_ > 0) {
    ::kill(server_, SIGKILL);
    ::waitpid(std::exchange(server_, -1), nullptr, 0);
  }
}

XSession::~XSession() {
  Stop(windowManager_);
  Stop(server_);
}
