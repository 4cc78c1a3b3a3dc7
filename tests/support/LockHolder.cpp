/*
 * Holds a file lock in a forked child, so that it belongs to another process. The constructor
 * blocks until the child reports over one pipe whether it got the lock; the child then waits on a
 * second pipe. Release closes that pipe, which ends the child and its lock.
 */
#include "support/LockHolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

namespace {

struct KindOf {
  const char* name;
  int access;
  int flock;  // 0: a record lock
  int command;
  short type;
};

// Indexed by the value of LockKind, so the order must match that enum.
constexpr std::array<KindOf, 6> kKinds{{
    {"FlockShared", O_RDONLY, LOCK_SH, 0, 0},
    {"FlockExclusive", O_RDONLY, LOCK_EX, 0, 0},
    {"PosixRead", O_RDONLY, 0, F_SETLK, F_RDLCK},
    {"PosixWrite", O_WRONLY, 0, F_SETLK, F_WRLCK},
    {"OfdRead", O_RDONLY, 0, F_OFD_SETLK, F_RDLCK},
    {"OfdWrite", O_WRONLY, 0, F_OFD_SETLK, F_WRLCK},
}};

// In the child: takes the lock, says so through ready, and waits until release closes. Only
// calls that are safe after a fork.
[[noreturn]] void Hold(const std::string& path, const KindOf& kind, int ready, int release) {
  const int file = ::open(path.c_str(), kind.access | O_CLOEXEC);
  bool locked = file >= 0;
  if (locked && kind.flock != 0) {
    locked = ::flock(file, kind.flock | LOCK_NB) == 0;
  } else if (locked) {
    struct flock range {};
    // The start and length stay 0, which locks the whole file.
    range.l_type = kind.type;
    range.l_whence = SEEK_SET;
    locked = ::fcntl(file, kind.command, &range) == 0;
  }
  const char answer = locked ? 'y' : 'n';
  if (::write(ready, &answer, 1) != 1) {
    ::_exit(1);
  }
  char none = 0;
  while (::read(release, &none, 1) > 0) {
  }
  ::_exit(0);
}

}  // namespace

const char* LockKindName(LockKind kind) {
  return kKinds[static_cast<std::size_t>(kind)].name;
}

LockHolder::LockHolder(const std::string& path, LockKind kind) {
  std::array<int, 2> ready{};
  std::array<int, 2> release{};
  if (::pipe2(ready.data(), O_CLOEXEC) != 0) {
    return;
  }
  if (::pipe2(release.data(), O_CLOEXEC) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  child_ = ::fork();
  // The child must close its copy of release's write end, or its read would never see end of file.
  if (child_ == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    Hold(path, kKinds[static_cast<std::size_t>(kind)], ready[1], release[0]);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char answer = 'n';
  // A child that dies before answering gives end of file here, so held_ becomes false.
  held_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
  ::close(ready[0]);
}

LockHolder::~LockHolder() {
  Release();
}

// The pipe must close before waitpid, which would otherwise block forever. The resets make a
// repeated call do nothing.
void LockHolder::Release() {
  if (release_ >= 0) {
    ::close(release_);
    release_ = -1;
  }
  if (child_ > 0) {
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  held_ = false;
}
