#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <ostream>

#include "platform/file/FileSystem.h"

// The calls of the file layer at which a test can make the system fail.
enum class FileStep {
  kOpen,    // opening an existing file or a folder
  kCreate,  // opening with O_CREAT
  kRead,
  kWrite,
  kFlush,
  kClose,
  kMode,  // setting permission bits
  kRename,
};
inline constexpr std::size_t kFileStepCount = 8;

const char* FileStepName(FileStep step);
inline void PrintTo(FileStep step, std::ostream* out) {
  *out << FileStepName(step);
}

// The real system, except that one call fails: the occurrence-th call of one step, counted
// from 1 (0: none fails). It can also make every write take only a few bytes, as a system may.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileStep step = FileStep::kOpen, int occurrence = 0,
                            int error = EIO) noexcept
      : step_(step), occurrence_(occurrence), error_(error) {}

  void LimitWrites(std::size_t bytes) noexcept { writeLimit_ = bytes; }
  int Calls(FileStep step) const noexcept { return calls_[static_cast<std::size_t>(step)]; }

  int OpenAt(int folder, const char* path, int flags, mode_t mode) override;
  ssize_t Read(int descriptor, void* buffer, std::size_t count) override;
  ssize_t Write(int descriptor, const void* buffer, std::size_t count) override;
  int Fsync(int descriptor) override;
  int Close(int descriptor) override;
  int Fchmod(int descriptor, mode_t mode) override;
  int RenameAt(int folder, const char* from, const char* to) override;

 private:
  // Counts the call; true, with errno set, when it is the one to fail.
  bool Fails(FileStep step) noexcept;

  FileStep step_;
  int occurrence_;
  int error_;
  std::size_t writeLimit_ = std::numeric_limits<std::size_t>::max();
  std::array<int, kFileStepCount> calls_{};
};
