#include "tests/support/FaultyFileSystem.h"

#include <fcntl.h>

#include <algorithm>

const char* FileStepName(FileStep step) {
  static constexpr std::array<const char*, kFileStepCount> kNames{
      "open", "create", "read", "write", "flush", "close", "mode", "rename",
  };
  return kNames[static_cast<std::size_t>(step)];
}

bool FaultyFileSystem::Fails(FileStep step) noexcept {
  const int call = ++calls_[static_cast<std::size_t>(step)];
  if (step != step_ || call != occurrence_) {
    return false;
  }
  errno = error_;
  return true;
}

int FaultyFileSystem::OpenAt(int folder, const char* path, int flags, mode_t mode) {
  if (Fails((flags & O_CREAT) ? FileStep::kCreate : FileStep::kOpen)) {
    return -1;
  }
  return FileSystem::OpenAt(folder, path, flags, mode);
}

ssize_t FaultyFileSystem::Read(int descriptor, void* buffer, std::size_t count) {
  return Fails(FileStep::kRead) ? -1 : FileSystem::Read(descriptor, buffer, count);
}

ssize_t FaultyFileSystem::Write(int descriptor, const void* buffer, std::size_t count) {
  if (Fails(FileStep::kWrite)) {
    return -1;
  }
  return FileSystem::Write(descriptor, buffer, std::min(count, writeLimit_));
}

int FaultyFileSystem::Fsync(int descriptor) {
  return Fails(FileStep::kFlush) ? -1 : FileSystem::Fsync(descriptor);
}

int FaultyFileSystem::Close(int descriptor) {
  // The descriptor is released even when the close reports an error, as the system does.
  const int closed = FileSystem::Close(descriptor);
  return Fails(FileStep::kClose) ? -1 : closed;
}

int FaultyFileSystem::Fchmod(int descriptor, mode_t mode) {
  return Fails(FileStep::kMode) ? -1 : FileSystem::Fchmod(descriptor, mode);
}

int FaultyFileSystem::RenameAt(int folder, const char* from, const char* to) {
  return Fails(FileStep::kRename) ? -1 : FileSystem::RenameAt(folder, from, to);
}
