#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "support/ScratchFolder.h"

// A regular file that reads like a stream, as /proc/kmsg does: its content comes only after a
// long wait (10 s from each read), and a read of a descriptor opened non-blocking answers
// EAGAIN at once instead. It is the one file of a file system in user space that a child
// process serves, and opens for reading only. Mounting needs the right to (root); where it is
// missing, Unavailable() says why.
class WaitingFile {
 public:
  explicit WaitingFile(const Bytes& content);
  ~WaitingFile();
  WaitingFile(const WaitingFile&) = delete;
  WaitingFile& operator=(const WaitingFile&) = delete;

  const std::optional<std::string>& Unavailable() const noexcept { return unavailable_; }
  std::string Path() const { return mountPoint_.Path("stream"); }

 private:
  ScratchFolder mountPoint_;
  std::optional<std::string> unavailable_;
  pid_t server_ = -1;
  bool mounted_ = false;
};
