// with-x-display COMMAND [ARGUMENT]...: runs the command on a virtual X display of its own with
// a window manager (Xvfb and openbox), both ended when the command ends. Answers the command's
// status; 125 and the reason on standard error when there is no such display here.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "xdisplay/XSession.h"

extern char** environ;

namespace {

constexpr int kNoDisplay = 125;

volatile sig_atomic_t ending = 0;

void End(int /*signal*/) {
  ending = 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: with-x-display COMMAND [ARGUMENT]...\n", stderr);
    return 2;
  }
  std::string why;
  std::optional<XSession> session = XSession::Start(why);
  if (!session) {
    std::fprintf(stderr, "with-x-display: no X display here: %s\n", why.c_str());
    return kNoDisplay;
  }
  ::setenv("DISPLAY", session->Display().c_str(), 1);
  // Interrupted, the command is ended first, then the display, as the session ends.
  struct sigaction ends {};
  ends.sa_handler = End;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ::sigaction(signal, &ends, nullptr);
  }
  pid_t command = -1;
  if (posix_spawnp(&command, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::fprintf(stderr, "with-x-display: cannot run %s\n", argv[1]);
    return 127;
  }
  int status = 0;
  while (::waitpid(command, &status, 0) < 0 && errno == EINTR) {
    if (ending) {
      ::kill(command, SIGTERM);
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
