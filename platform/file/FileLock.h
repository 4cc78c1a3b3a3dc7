#pragma once

#include <chrono>

#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// The longest that one open file waits for another holder's lock. Our own saves hold a file's
// lock for milliseconds; a lock held longer is another program's, and the call gives up.
inline constexpr std::chrono::milliseconds kLongestLockWait{1000};

enum class LockTaken {
  kHeld,     // the advisory lock (flock) is held, and no other holder's record lock conflicts
  kWithout,  // the file system keeps no locks: the caller goes on without
  kBusy,     // another holder kept a conflicting lock all along; errno EWOULDBLOCK
};

// Takes the advisory lock of an open file, LOCK_SH to read or LOCK_EX to write, and waits too
// while another holder keeps a record lock (fcntl's) that would conflict with it, at most
// longest in all. The wait polls, for a blocking call could only be cut short by a
// signal, and the host's signals are its own. Its pauses grow from 50 to 200 microseconds:
// short, so that saves that follow each other at once leave a reader a way in.
LockTaken TakeLock(FileSystem& system, int descriptor, int operation,
                   std::chrono::milliseconds longest = kLongestLockWait) noexcept;

// Whether an open file carries no lock of any kind but those of this descriptor: this
// descriptor takes the exclusive advisory lock without waiting, and no record lock is held.
bool HoldsTheOnlyLock(FileSystem& system, int descriptor) noexcept;

}  // namespace v1
}  // namespace gesnpx
