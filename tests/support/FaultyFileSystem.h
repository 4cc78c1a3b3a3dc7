#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gesnpx/platform/file/FileSystem.h"

// The calls of the file layer at which a test can make the system fail.
enum class FileStep {
  kOpen,    // opening an existing file or a folder
  kCreate,  // opening with O_CREAT
  kRead,    // read and pread
  kWrite,   // write and pwrite
  kFlush,
  kClose,
  kMode,  // setting permission bits
  kRename,
  kTruncate,
  kOwner,       // setting the owner and group
  kFlags,       // fcntl
  kList,        // listing a folder
  kLock,        // flock
  kXattr,       // listing, reading and setting extended attributes
  kAcl,         // copying an ACL
  kRecordLock,  // asking for record locks
};
inline constexpr std::size_t kFileStepCount = 16;

const char* FileStepName(FileStep step);
inline void PrintTo(FileStep step, std::ostream* out) {
  *out << FileStepName(step);
}

// One call that fails: the occurrence-th call of a step, counted from 1.
struct FileFault {
  FileStep step;
  int occurrence;
};

// The real system, except that the calls of the faults given fail (occurrence 0: none). It can
// also make every write take only a few bytes, as a system may, and make new files meet a file
// of their name already there.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileStep step = FileStep::kOpen, int occurrence = 0,
                            int error = EIO) noexcept
      : faults_{{step, occurrence}}, error_(error) {}
  FaultyFileSystem(std::vector<FileFault> faults, int error = EIO) noexcept
      : faults_(std::move(faults)), error_(error) {}

  void LimitWrites(std::size_t bytes) noexcept { writeLimit_ = bytes; }
  // The first count creations each meet another file of their name, made just before.
  void CollideFirst(int count) noexcept { collisions_ = count; }
  // Runs hook once, just before the first lock of a file made through this system is taken:
  // what another process might do then.
  void BeforeFirstLockOfANewFile(std::function<void()> hook) { beforeLock_ = std::move(hook); }
  // The files made for collisions, in order.
  const std::vector<std::string>& Intruders() const noexcept { return intruders_; }
  int Calls(FileStep step) const noexcept { return calls_[static_cast<std::size_t>(step)]; }

  int OpenAt(int folder, const char* path, int flags, std::uint32_t mode) override;
  int RenameAt(int folder, const char* from, const char* to) override;
  int ListAt(int folder, std::vector<std::string>& names) override;
  ssize_t Read(int descriptor, void* buffer, std::size_t count) override;
  ssize_t Write(int descriptor, const void* buffer, std::size_t count) override;
  ssize_t Pread(int descriptor, void* buffer, std::size_t count, FileOffset offset) override;
  ssize_t Pwrite(int descriptor, const void* buffer, std::size_t count, FileOffset offset) override;
  int Ftruncate(int descriptor, FileOffset length) override;
  int Fsync(int descriptor) override;
  int Close(int descriptor) override;
  int Fchmod(int descriptor, std::uint32_t mode) override;
  int Fchown(int descriptor, std::uint32_t owner, std::uint32_t group) override;
  int Fcntl(int descriptor, int command, int argument) override;
  int Flock(int descriptor, int operation) override;
  int RecordLockConflict(int descriptor, int type) override;
  ssize_t ListXattr(int descriptor, char* names, std::size_t size) override;
  ssize_t GetXattr(int descriptor, const char* name, void* value, std::size_t size) override;
  int SetXattr(int descriptor, const char* name, const void* value, std::size_t size) override;
  int CopyAccessAcl(int from, int to) override;

 private:
  // Counts the call; true, with errno set, when it is one to fail.
  bool Fails(FileStep step) noexcept;
  void Intrude(int folder, const char* path);

  std::vector<FileFault> faults_;
  int error_;
  std::size_t writeLimit_ = std::numeric_limits<std::size_t>::max();
  int collisions_ = 0;
  std::vector<std::string> intruders_;
  std::function<void()> beforeLock_;
  std::vector<int> created_;  // the descriptors of the files made
  std::array<int, kFileStepCount> calls_{};
};

// What a collision leaves in a file it makes.
inline constexpr char kIntruderBytes[] = "intruder";
