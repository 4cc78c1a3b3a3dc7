#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// save_loop running on a file in a process of its own, saving FIRST bytes of 'a' and SECOND
// bytes of 'b' in turn and reporting each save through a pipe; started by the launcher given
// (a program and its arguments) when there is one, as the unprivileged user when asked.
class SaveLoop {
 public:
  SaveLoop(const std::string& path, std::size_t first, std::size_t second, bool unprivileged,
           std::vector<std::string> launcher = {});
  ~SaveLoop();
  SaveLoop(const SaveLoop&) = delete;
  SaveLoop& operator=(const SaveLoop&) = delete;

  // Waits until count more saves are done; false when the process ended first.
  bool WaitForSaves(int count);
  // How many saves were done and not yet waited for; none are waited for.
  int SavesDone();

  // Kills the process and waits for it; true when the kill ended it, false when it had ended
  // on its own (a failed save). Through a launcher the answer is the launcher's, which may not
  // pass the signal on.
  bool Kill();

 private:
  bool launched_;
  pid_t process_ = -1;
  int progress_ = -1;
};
