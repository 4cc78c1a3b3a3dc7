#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/ScratchFolder.h"

// A program running in a process of its own, no shell between, every signal at its default:
// its standard output read line by line as the test asks for it, so that a program that
// writes more than the pipe holds waits until the test reads on; its standard error kept in
// a file. Environment entries NAME=VALUE replace this process's own of that name, and a bare
// NAME removes it. Killed and waited for if it still runs when the object goes.
class RunningProgram {
 public:
  RunningProgram(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Reads output until count lines more than those already waited for hold text; false
  // when the output ended or 30 s passed first.
  bool WaitForLines(std::string_view text, int count = 1);

  void Signal(int signal) const;
  pid_t Pid() const noexcept { return process_; }

  struct Ended {
    int status;  // the exit status, or -1 when a signal ended it
    int signal;  // the signal that ended it, or 0
    std::vector<std::string> lines;
    std::string errors;
  };
  // Reads the rest of the output and waits for the end.
  Ended Finish();

 private:
  bool ReadMore();

  const ScratchFolder folder_;
  pid_t process_ = -1;
  int output_ = -1;
  std::string partial_;
  std::vector<std::string> lines_;
  std::size_t checked_ = 0;
};
