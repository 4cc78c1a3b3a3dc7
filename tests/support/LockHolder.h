#pragma once

#include <sys/types.h>

#include <string>

// The kinds of lock another program may hold on a file.
enum class LockKind {
  kFlockShared,
  kFlockExclusive,
  kPosixRead,  // fcntl F_SETLK, owned by the process
  kPosixWrite,
  kOfdRead,  // fcntl F_OFD_SETLK, owned by the open file
  kOfdWrite,
};

const char* LockKindName(LockKind kind);

// Another process that holds a lock on a file from construction until destruction. The
// constructor returns once the lock is held; held() says whether it could be taken.
class LockHolder {
 public:
  LockHolder(const std::string& path, LockKind kind);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool Held() const noexcept { return held_; }
  // The process that holds the lock.
  pid_t Process() const noexcept { return child_; }
  // Lets the lock go, and returns once the holder has ended.
  void Release();

 private:
  pid_t child_ = -1;
  int release_ = -1;  // the end of a pipe whose closing lets the child end
  bool held_ = false;
};
