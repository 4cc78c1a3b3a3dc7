/*
 * Passes file calls on to the real FileSystem, after counting each one under its FileStep. When
 * the count matches a configured fault, the caller gets -1 with errno set. Creations, writes and
 * locks have more to them: a creation can first meet a file planted under its name, a write can be
 * cut short, and the first lock of a newly made file can run a hook. These share the counters in
 * calls_ and the descriptors in created_, which OpenAt fills, Close prunes and Flock searches.
 */
#include "support/FaultyFileSystem.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <utility>

const char* FileStepName(FileStep step) {
  static constexpr std::array<const char*, kFileStepCount> kNames{
      "open",     "create", "read",  "write", "flush", "close", "mode", "rename",
      "truncate", "owner",  "flags", "list",  "lock",  "xattr", "acl",  "recordlock",
  };
  return kNames[static_cast<std::size_t>(step)];
}

// The count goes up before the comparison, so the first call is number 1 and a fault with
// occurrence 0 never matches. With the fault {kWrite, 2}, the first write passes, the second fails
// and the third passes again.
bool FaultyFileSystem::Fails(FileStep step) noexcept {
  const int call = ++calls_[static_cast<std::size_t>(step)];
  const bool fails = std::any_of(faults_.begin(), faults_.end(), [&](const FileFault& fault) {
    return fault.step == step && fault.occurrence == call;
  });
  if (fails) {
    errno = error_;
  }
  return fails;
}

// The calls name the base class, so making the intruder is not counted, cannot hit a fault and
// ignores writeLimit_. With O_EXCL, a file that is already there is left as it is and not listed
// as an intruder.
void FaultyFileSystem::Intrude(int folder, const char* path) {
  const int intruder = FileSystem::OpenAt(folder, path, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (intruder >= 0) {
    FileSystem::Write(intruder, kIntruderBytes, std::strlen(kIntruderBytes));
    FileSystem::Close(intruder);
    intruders_.emplace_back(path);
  }
}

int FaultyFileSystem::OpenAt(int folder, const char* path, int flags, std::uint32_t mode) {
  // O_CREAT alone decides the step, so opens with and without it are numbered separately.
  if ((flags & O_CREAT) == 0) {
    return Fails(FileStep::kOpen) ? -1 : FileSystem::OpenAt(folder, path, flags, mode);
  }
  if (Fails(FileStep::kCreate)) {
    return -1;
  }
  // Fails has already counted this creation. With collisions_ at 2, creations 1 and 2 meet an
  // intruder and the third does not; a creation that a fault stopped uses up a number too.
  if (Calls(FileStep::kCreate) <= collisions_) {
    Intrude(folder, path);
  }
  const int made = FileSystem::OpenAt(folder, path, flags, mode);
  created_.push_back(made);
  return made;
}

int FaultyFileSystem::RenameAt(int folder, const char* from, const char* to) {
  return Fails(FileStep::kRename) ? -1 : FileSystem::RenameAt(folder, from, to);
}

int FaultyFileSystem::ListAt(int folder, std::vector<std::string>& names) {
  return Fails(FileStep::kList) ? -1 : FileSystem::ListAt(folder, names);
}

ssize_t FaultyFileSystem::Read(int descriptor, void* buffer, std::size_t count) {
  return Fails(FileStep::kRead) ? -1 : FileSystem::Read(descriptor, buffer, count);
}

ssize_t FaultyFileSystem::Write(int descriptor, const void* buffer, std::size_t count) {
  if (Fails(FileStep::kWrite)) {
    return -1;
  }
  // A limit of 3 turns a write of 10 bytes into one of 3, and the caller sees the short count and
  // has to write the rest itself. The default limit leaves count unchanged.
  return FileSystem::Write(descriptor, buffer, std::min(count, writeLimit_));
}

ssize_t FaultyFileSystem::Pread(int descriptor, void* buffer, std::size_t count,
                                FileOffset offset) {
  return Fails(FileStep::kRead) ? -1 : FileSystem::Pread(descriptor, buffer, count, offset);
}

ssize_t FaultyFileSystem::Pwrite(int descriptor, const void* buffer, std::size_t count,
                                 FileOffset offset) {
  // Pwrite and Write share one count, so a Pwrite after a single Write is occurrence 2 of kWrite.
  if (Fails(FileStep::kWrite)) {
    return -1;
  }
  return FileSystem::Pwrite(descriptor, buffer, std::min(count, writeLimit_), offset);
}

int FaultyFileSystem::Ftruncate(int descriptor, FileOffset length) {
  return Fails(FileStep::kTruncate) ? -1 : FileSystem::Ftruncate(descriptor, length);
}

int FaultyFileSystem::Fsync(int descriptor) {
  return Fails(FileStep::kFlush) ? -1 : FileSystem::Fsync(descriptor);
}

int FaultyFileSystem::Close(int descriptor) {
  // The descriptor is released even when the close reports an error, as the system does.
  const int closed = FileSystem::Close(descriptor);
  // The system reuses descriptor numbers. If a closed one stayed here, an existing file opened
  // later under the same number would pass for a new one in Flock.
  std::erase(created_, descriptor);
  return Fails(FileStep::kClose) ? -1 : closed;
}

int FaultyFileSystem::Fchmod(int descriptor, std::uint32_t mode) {
  return Fails(FileStep::kMode) ? -1 : FileSystem::Fchmod(descriptor, mode);
}

int FaultyFileSystem::Fchown(int descriptor, std::uint32_t owner, std::uint32_t group) {
  return Fails(FileStep::kOwner) ? -1 : FileSystem::Fchown(descriptor, owner, group);
}

int FaultyFileSystem::Fcntl(int descriptor, int command, int argument) {
  return Fails(FileStep::kFlags) ? -1 : FileSystem::Fcntl(descriptor, command, argument);
}

int FaultyFileSystem::Flock(int descriptor, int operation) {
  if (beforeLock_ && std::find(created_.begin(), created_.end(), descriptor) != created_.end()) {
    // The exchange empties beforeLock_ before the hook runs, so a hook that locks through this
    // same object does not start itself again. It runs ahead of the fault check, so it also runs
    // when this lock is made to fail.
    std::exchange(beforeLock_, nullptr)();
  }
  return Fails(FileStep::kLock) ? -1 : FileSystem::Flock(descriptor, operation);
}

int FaultyFileSystem::RecordLockConflict(int descriptor, int type) {
  return Fails(FileStep::kRecordLock) ? -1 : FileSystem::RecordLockConflict(descriptor, type);
}

// Listing, reading and setting attributes share one count: after one list and one get, the set is
// occurrence 3 of kXattr.
ssize_t FaultyFileSystem::ListXattr(int descriptor, char* names, std::size_t size) {
  return Fails(FileStep::kXattr) ? -1 : FileSystem::ListXattr(descriptor, names, size);
}

ssize_t FaultyFileSystem::GetXattr(int descriptor, const char* name, void* value,
                                   std::size_t size) {
  return Fails(FileStep::kXattr) ? -1 : FileSystem::GetXattr(descriptor, name, value, size);
}

int FaultyFileSystem::SetXattr(int descriptor, const char* name, const void* value,
                               std::size_t size) {
  return Fails(FileStep::kXattr) ? -1 : FileSystem::SetXattr(descriptor, name, value, size);
}

int FaultyFileSystem::CopyAccessAcl(int from, int to) {
  return Fails(FileStep::kAcl) ? -1 : FileSystem::CopyAccessAcl(from, to);
}
