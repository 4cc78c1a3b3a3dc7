/*
 * Runs save_loop in a forked process, directly or behind a launcher, and follows it through a pipe
 * that carries one byte per finished save. WaitForSaves and SavesDone take bytes from that same
 * pipe, so a save counted by one is not counted again by the other. Kill signals and reaps the
 * process and then forgets its id, which leaves the destructor only the pipe to close.
 */
#include "support/SaveLoopProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

constexpr uid_t kUser = 65534;

}  // namespace

SaveLoop::SaveLoop(const std::string& path, std::size_t first, std::size_t second,
                   bool unprivileged, std::vector<std::string> launcher)
    : launched_(!launcher.empty()) {
  // The launcher's words come first, so argv[0] is the launcher when there is one and save_loop
  // otherwise. It must be a path, as execv does not search PATH.
  std::vector<std::string> arguments = std::move(launcher);
  for (std::string argument :
       {std::string(SAVE_LOOP_PATH), path, std::to_string(first), std::to_string(second)}) {
    arguments.push_back(std::move(argument));
  }
  // These pointers lead into the strings of arguments, which must stay unchanged until the exec.
  // They are gathered before the fork because the child must not allocate.
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }
  process_ = ::fork();
  // In the child the groups go before the user id: once setuid has given up root, the process may
  // no longer change them.
  if (process_ == 0) {
    // Only calls that are safe between fork and exec.
    const bool ready = ::dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO &&
                       (!unprivileged || (::setgroups(0, nullptr) == 0 && ::setgid(kUser) == 0 &&
                                          ::setuid(kUser) == 0));
    if (ready) {
      ::execv(argv[0], argv.data());
    }
    ::_exit(127);
  }
  ::close(ends[1]);
  progress_ = ends[0];
}

SaveLoop::~SaveLoop() {
  if (process_ > 0) {
    Kill();
  }
  ::close(progress_);
}

bool SaveLoop::WaitForSaves(int count) {
  for (char done = 0; count > 0; --count) {
    if (::read(progress_, &done, 1) != 1) {
      return false;
    }
  }
  return true;
}

// FIONREAD gives the number of bytes waiting, which is the number of saves, so reading exactly
// that many does not block.
int SaveLoop::SavesDone() {
  int waiting = 0;
  if (::ioctl(progress_, FIONREAD, &waiting) != 0 || waiting <= 0) {
    return 0;
  }
  return WaitForSaves(waiting) ? waiting : 0;
}

bool SaveLoop::Kill() {
  // A launcher that waits for save_loop, as unshare does, is left to reap it, so that once the
  // launcher is waited for, nothing of the loop runs or holds a lock any more.
  if (launched_) {
    const std::string children =
        "/proc/" + std::to_string(process_) + "/task/" + std::to_string(process_) + "/children";
    std::ifstream listed(children);
    for (pid_t child = 0; listed >> child;) {
      ::kill(child, SIGKILL);
    }
  } else {
    ::kill(process_, SIGKILL);
  }
  int status = 0;
  ::waitpid(std::exchange(process_, -1), &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
