#include "file/NewFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "file/Leftovers.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the process's umask

std::atomic<std::uint64_t> fallbackCounter{0};

// kRandomDigits hexadecimal digits from the system's random source, or, where it gives none,
// from a counter spread by a mixing function: the name is then still unlikely to be anyone
// else's, and the exclusive creation keeps it from being another file's.
std::string RandomPart() {
  std::uint64_t value = 0;
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
    value = fallbackCounter.fetch_add(1, std::memory_order_relaxed) +
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    value = (value ^ (value >> 31)) * 0x9e3779b97f4a7c15u;
    value ^= value >> 29;
  }
  std::string digits(kRandomDigits, '0');
  for (char& digit : digits) {
    digit = kRandomDigitSet[value & 0xf];
    value >>= 4;
  }
  return digits;
}

enum class Claim { kHeld, kTaken, kFailed };

// Locks a file just made. Until then the removal of leftovers may have locked it first and
// removed it: the file is then given up.
Claim ClaimNewFile(FileSystem& system, const SaveTarget& target, NewFile& made) {
  if (system.Flock(made.file.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      return Claim::kTaken;
    }
    // A file system without locks: no removal of leftovers can lock this file either.
  } else if (!NamesFile(system, target.folder.Get(), made.name.c_str(), made.file.Get())) {
    return Claim::kTaken;
  }
  made.lock.Reset(system.Fcntl(made.file.Get(), F_DUPFD_CLOEXEC, 0));
  return made.lock.IsOpen() ? Claim::kHeld : Claim::kFailed;
}

}  // namespace

bool NamesFile(FileSystem& system, int folder, const char* name, int descriptor) {
  FileStatus named;
  FileStatus open;
  return system.StatAt(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         system.Fstat(descriptor, &open) == 0 && named.device == open.device &&
         named.inode == open.inode;
}

bool CreateNewFile(FileSystem& system, const SaveTarget& target, NewFile& made) {
  const std::string prefix = NewFilePrefix(target);
  // Only the owner may see the bytes until they carry the target's own permission bits.
  const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : kNewFileMode;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    made.name = prefix + RandomPart();
    made.file.Reset(system.OpenAt(target.folder.Get(), made.name.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
    if (!made.file.IsOpen()) {
      if (errno == EEXIST) {
        continue;
      }
      return false;
    }
    switch (ClaimNewFile(system, target, made)) {
      case Claim::kHeld:
        return true;
      case Claim::kTaken:
        made.file.Close();  // its remover unlinks it
        continue;
      case Claim::kFailed: {
        const int error = errno;
        made.file.Close();
        system.UnlinkAt(target.folder.Get(), made.name.c_str());
        errno = error;
        return false;
      }
    }
  }
  errno = EEXIST;
  return false;
}

}  // namespace v1
}  // namespace gesnpx
