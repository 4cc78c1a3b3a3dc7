/*
 * Starts programs with a changed environment, stops them, and waits for conditions by polling.
 * Spawn returns a process id, or -1 on failure, and the caller then owns both that process and the
 * read end of the pipe it may have asked for. Stop signals the process and also reaps it.
 */
#include "xdisplay/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <thread>

extern char** environ;

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int* output) {
  // The entries given replace those of this process with the same name.
  const auto overridden = [&](std::string_view entry) {
    return std::any_of(environment.begin(), environment.end(), [&](const std::string& given) {
      // The '=' is part of the comparison: for DISPLAY=:5 the name is 7 long and 8 characters are
      // compared, so DISPLAY=:0 is dropped but DISPLAYS=1 stays.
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
  // Taken only once entries is complete, since adding to it later could move the strings these
  // pointers lead to.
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

  int pipeEnds[2] = {-1, -1};
  // Both ends close on exec, but the copy that dup2 puts on standard output does not, so the child
  // keeps just that one.
  if (output && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // This process must give up its write end, or a reader would never see the output end when the
  // child does.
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
  // A failed Spawn gives -1, which kill would take as every process it may signal.
  if (child > 0) {
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
  }
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so even a limit of zero gives it one try.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
