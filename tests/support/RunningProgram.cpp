/*
 * Starts a program in the background and follows its standard output line by line while it runs.
 * ReadMore is the one place that reads the pipe: it splits the output into lines_, which
 * WaitForLines searches and Finish returns. Standard error goes to a scratch file that is read
 * once the program has ended. A program still running at destruction is killed and reaped.
 */
#include "support/RunningProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace {

constexpr std::chrono::seconds kLimit{30};

// A change NAME=value replaces or adds a variable, and a bare NAME removes it. Inherited entries
// named in changes are dropped first, so no name is left with both an old and a new value.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  const auto name = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    if (std::none_of(changes.begin(), changes.end(),
                     [&](const std::string& change) { return name(change) == name(*entry); })) {
      entries.emplace_back(*entry);
    }
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) {
      entries.push_back(change);
    }
  }
  return entries;
}

// The pointers lead into texts, which must outlive them unchanged. The null at the end is what
// posix_spawn expects of both lists.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return;
  }
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = Environment(environment);
  const std::vector<char*> argv = Pointers(argumentTexts);
  const std::vector<char*> envp = Pointers(environmentTexts);
  const std::string errors = folder_.Path("stderr");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The duplicate does not carry close-on-exec, so the program keeps its standard output while
  // both original pipe ends close in it.
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  // Ignored and blocked signals would otherwise pass from the test process to the program, and a
  // signal sent by Signal might then have no effect.
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int failed =
      posix_spawn(&process_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  // posix_spawn returns an error number, not -1. The parent's copy of the writing end is closed by
  // now; while it stayed open, ReadMore would never see the end of the output.
  if (failed) {
    // Keeps Signal and the destructor from acting on a process that was never started.
    process_ = -1;
    ::close(ends[0]);
    return;
  }
  output_ = ends[0];
}

RunningProgram::~RunningProgram() {
  if (process_ > 0) {
    ::kill(process_, SIGKILL);
    ::waitpid(process_, nullptr, 0);
  }
  if (output_ >= 0) {
    ::close(output_);
  }
}

bool RunningProgram::WaitForLines(std::string_view text, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (true) {
    // checked_ lasts between calls, so a line is looked at once. With lines a, b, a, waiting for
    // one a stops after the first, and the next call goes on from b.
    for (; checked_ < lines_.size() && count > 0; ++checked_) {
      if (lines_[checked_].find(text) != std::string::npos) {
        --count;
      }
    }
    if (count == 0) {
      return true;
    }
    // The deadline is checked between reads and ReadMore may itself wait up to kLimit, so the
    // whole wait can last longer than kLimit.
    if (std::chrono::steady_clock::now() >= deadline || !ReadMore()) {
      return false;
    }
  }
}

void RunningProgram::Signal(int signal) const {
  if (process_ > 0) {
    ::kill(process_, signal);
  }
}

RunningProgram::Ended RunningProgram::Finish() {
  // Drains the output before waiting, since a program blocked on a full pipe would not end.
  while (ReadMore()) {
  }
  // These values stay when the program never started or was already reaped: status -1 and signal
  // 0.
  Ended ended{-1, 0, {}, {}};
  int status = 0;
  if (process_ > 0 && ::waitpid(process_, &status, 0) == process_) {
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  // The process is reaped and its number may be reused, so Signal and the destructor must no
  // longer use it.
  process_ = -1;
  ended.lines = lines_;
  const Bytes errors = ReadBytes(folder_.Path("stderr"));
  ended.errors.assign(errors.begin(), errors.end());
  return ended;
}

// One more piece of output, waiting for it at most the limit; false at its end or after that.
bool RunningProgram::ReadMore() {
  if (output_ < 0) {
    return false;
  }
  pollfd ready{output_, POLLIN, 0};
  // Zero means that the time ran out and a negative value an error. A closed writing end also
  // wakes the poll, and the read below then returns 0.
  if (::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kLimit).count())) <= 0) {
    return false;
  }
  char buffer[4096];
  const ssize_t got = ::read(output_, buffer, sizeof buffer);
  if (got <= 0) {
    return false;
  }
  partial_.append(buffer, static_cast<std::size_t>(got));
  // A piece can end in mid-line: "ab\ncd" adds the line ab and leaves cd in partial_, and a
  // following "ef\n" completes cdef.
  for (std::size_t end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
    lines_.push_back(partial_.substr(0, end));
    partial_.erase(0, end + 1);
  }
  return true;
}
