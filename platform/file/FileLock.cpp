/*
 * Takes flock locks without blocking and checks fcntl record locks separately, since a local Linux
 * file system does not let the two kinds conflict. Nothing here unlocks: a lock taken lasts until
 * the caller closes the descriptor, even after a kBusy answer caused by a record lock.
 */
#include "file/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace gesnpx {
inline namespace v1 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::microseconds kFirstPause{50};
constexpr std::chrono::microseconds kLongestPause{200};

enum class Try { kTaken, kBusy, kUnsupported };

Try TryFlock(FileSystem& system, int descriptor, int operation) {
  for (;;) {
    if (system.Flock(descriptor, operation | LOCK_NB) == 0) {
      return Try::kTaken;
    }
    if (errno == EWOULDBLOCK) {
      return Try::kBusy;
    }
    if (errno != EINTR) {
      return Try::kUnsupported;
    }
  }
}

}  // namespace

LockTaken TakeLock(FileSystem& system, int descriptor, int operation,
                   std::chrono::milliseconds longest) noexcept {
  const int recordType = operation == LOCK_EX ? F_WRLCK : F_RDLCK;
  const Clock::time_point end = Clock::now() + longest;
  std::chrono::microseconds pause = kFirstPause;
  Try advisory = Try::kBusy;
  for (;;) {
    // Once flock is settled, later rounds wait only for the record lock.
    if (advisory == Try::kBusy) {
      advisory = TryFlock(system, descriptor, operation);
    }
    // A file system that cannot tell of record locks keeps none.
    if (advisory != Try::kBusy && system.RecordLockConflict(descriptor, recordType) <= 0) {
      return advisory == Try::kTaken ? LockTaken::kHeld : LockTaken::kWithout;
    }
    const Clock::time_point now = Clock::now();
    if (now >= end) {
      errno = EWOULDBLOCK;
      return LockTaken::kBusy;
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - now));
    // The pauses run 50, 100, 200 and then stay at 200 microseconds.
    pause = std::min(pause * 2, kLongestPause);
  }
}

bool HoldsTheOnlyLock(FileSystem& system, int descriptor) noexcept {
  // Stricter than TakeLock: a failed query, below zero, does not count as free of record locks.
  return TryFlock(system, descriptor, LOCK_EX) == Try::kTaken &&
         system.RecordLockConflict(descriptor, F_WRLCK) == 0;
}

}  // namespace v1
}  // namespace gesnpx
