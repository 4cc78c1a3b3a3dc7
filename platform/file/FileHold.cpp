/*
 * Holds the file at a path under an exclusive lock for the life of a hold object, and answers what
 * the file layer's reads and saves ask about it. Take opens and locks the file, then links the
 * hold into a list shared by the process, where OnPath finds it by the exact path text. Admits
 * compares what a save found with what the hold recorded, and Saved brings that record up to date.
 * Release undoes Take and may run repeatedly.
 */
#include "gesnpx/platform/file/FileHold.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>

#include "file/CurrentFileSystem.h"
#include "file/Descriptor.h"
#include "file/FileLock.h"
#include "file/HoldAccess.h"

namespace gesnpx {
inline namespace v1 {

namespace {

using Clock = std::chrono::steady_clock;

// A file this process may not read can still be locked through a descriptor for writing.
constexpr std::array<int, 2> kHoldAccess{O_RDONLY, O_WRONLY};

// Newest first, linked through next_. A hold whose kind is kInUse is not in the list.
FileHold* newestHold = nullptr;

// Inode numbers are unique only within one device.
bool SameFile(const FileStatus& one, const FileStatus& other) {
  return one.device == other.device && one.inode == other.inode;
}

int OpenToHold(FileSystem& system, LPCSTR path) {
  for (const int access : kHoldAccess) {
    // Neither waits for a FIFO's other end nor becomes the controlling terminal.
    const int descriptor =
        system.OpenAt(AT_FDCWD, path, access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    // Only EACCES leads to the try for writing; any other error returns at once, with errno left
    // for Take to read.
    if (descriptor >= 0 || errno != EACCES) {
      return descriptor;
    }
  }
  return -1;
}

}  // namespace

FileHold::~FileHold() {
  Release();
}

void FileHold::Release() noexcept {
  if (kind_ != Taken::kInUse) {
    for (FileHold** link = &newestHold; *link; link = &(*link)->next_) {
      if (*link == this) {
        *link = next_;
        break;
      }
    }
  }
  CloseDescriptor(descriptor_);
  next_ = nullptr;
  kind_ = Taken::kInUse;
  displaced_ = false;
  saves_ = 0;
}

FileHold::Taken FileHold::Take(LPCSTR path) noexcept {
  Release();
  // An exception leaving this noexcept function would end the process.
  try {
    path_ = path ? path : "";
  } catch (const std::bad_alloc&) {
    return Taken::kNotOpened;
  }
  // Links even a hold that found no file, so that Admits can later notice one appearing.
  const auto taken = [this](Taken kind, int descriptor = -1, const FileStatus& status = {}) {
    kind_ = kind;
    descriptor_ = descriptor;
    device_ = status.device;
    inode_ = status.inode;
    next_ = newestHold;
    newestHold = this;
    return kind;
  };
  FileSystem& system = CurrentFileSystem();
  const Clock::time_point end = Clock::now() + kLongestHoldWait;
  for (;;) {
    Descriptor file(OpenToHold(system, path_.c_str()));
    if (!file.IsOpen()) {
      return taken(errno == ENOENT ? Taken::kNoFile : Taken::kNotOpened);
    }
    FileStatus opened;
    if (system.Fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.mode)) {
      return taken(Taken::kNotOpened);
    }
    // All rounds share one deadline. With nothing left, zero still allows one try at the lock.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (TakeLock(system, file.Get(), LOCK_EX, std::max(left, std::chrono::milliseconds{0})) ==
        LockTaken::kBusy) {
      return Taken::kInUse;
    }
    // A save that replaced the file while the lock was waited for leaves the old one locked;
    // the file to hold is the one now at the path.
    FileStatus named;
    if (system.StatAt(AT_FDCWD, path_.c_str(), &named, 0) == 0 && SameFile(named, opened)) {
      return taken(Taken::kHeld, file.Release(), opened);
    }
    // Going round again closes the replaced file, and its lock with it.
    if (Clock::now() >= end) {
      errno = EWOULDBLOCK;
      return Taken::kInUse;
    }
  }
}

FileHold* HoldAccess::OnPath(std::string_view path) noexcept {
  for (FileHold* hold = newestHold; hold; hold = hold->next_) {
    if (hold->path_ == path) {
      return hold;
    }
  }
  return nullptr;
}

bool HoldAccess::Holds(const FileHold& hold, const FileStatus& status) noexcept {
  return hold.kind_ == FileHold::Taken::kHeld && hold.device_ == status.device &&
         hold.inode_ == status.inode;
}

bool HoldAccess::Admits(FileHold& hold, const FileStatus* found) noexcept {
  bool admitted = true;
  switch (hold.kind_) {
    case FileHold::Taken::kHeld:
      admitted = found && Holds(hold, *found);
      break;
    case FileHold::Taken::kNoFile:
      admitted = !found;
      break;
    case FileHold::Taken::kNotOpened:
    case FileHold::Taken::kInUse:
      break;
  }
  // Once displaced, a hold stays so until Release, even if a later save is admitted.
  hold.displaced_ = hold.displaced_ || !admitted;
  return admitted;
}

void HoldAccess::Saved(FileHold& hold, int lock) noexcept {
  ++hold.saves_;
  // A save in place keeps the inode, so the lock and the recorded identity still stand.
  if (lock < 0) {
    return;
  }
  FileStatus status;
  const bool known = CurrentFileSystem().Fstat(lock, &status) == 0;
  // The new file's lock is already held when the old one goes. From here the hold owns that
  // descriptor.
  CloseDescriptor(hold.descriptor_);
  hold.descriptor_ = lock;
  hold.kind_ = known ? FileHold::Taken::kHeld : FileHold::Taken::kNotOpened;
  hold.device_ = status.device;
  hold.inode_ = status.inode;
}

}  // namespace v1
}  // namespace gesnpx
