#include "file/NewFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "file/Leftovers.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the process's umask

std::atomic<unsigned> newFileCounter{0};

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
  struct stat named {};
  struct stat open {};
  return system.StatAt(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         system.Fstat(descriptor, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

bool CreateNewFile(FileSystem& system, const SaveTarget& target, NewFile& made) {
  // The process is asked once: a child after a fork shares it, and O_EXCL keeps their names
  // apart.
  static const std::string process = std::to_string(::getpid());
  const std::string prefix = NewFilePrefix(target).append(process).append(1, '-');
  // Only the owner may see the bytes until they carry the target's own permission bits.
  const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : kNewFileMode;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    made.name = prefix;
    made.name.append(std::to_string(newFileCounter.fetch_add(1, std::memory_order_relaxed)));
    made.file.Reset(system.OpenAt(target.folder.Get(), made.name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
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
