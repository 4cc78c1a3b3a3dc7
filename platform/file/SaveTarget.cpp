#include "file/SaveTarget.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

#include "file/FileLock.h"
#include "file/HoldAccess.h"
#include "gesnpx/platform/file/SafeSave.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr int kMostLinks = 40;  // the system's own limit on links followed in one path
constexpr mode_t kPermissionBits = 07777;
// A target this process may not read, or not write (a running program's text), opens for the
// one access it has.
constexpr std::array<int, 3> kTargetAccess{O_RDWR, O_WRONLY, O_RDONLY};

// The length of the folder part of path, with its final slash.
std::size_t FolderLength(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

int OpenFolder(FileSystem& system, const std::string& path, std::size_t length) {
  const std::string folder = length == 0 ? std::string(".") : path.substr(0, length);
  const int descriptor =
      system.OpenAt(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (descriptor >= 0 || errno != EACCES) {
    return descriptor;
  }
  // A folder that may not be listed can still take new files; it is then not synced.
  return system.OpenAt(AT_FDCWD, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
}

}  // namespace

bool MayFollowLink(const FileStatus& link, const FileStatus& folder) noexcept {
  // Anyone may lay a link in a sticky, world-writable folder; there the kernel follows only
  // those of the follower and of the folder's owner (fs.protected_symlinks). The save resolves
  // links itself, so it applies the rule itself, whatever the system's setting.
  constexpr std::uint32_t kShared = S_ISVTX | S_IWOTH;
  return (folder.mode & kShared) != kShared || link.owner == ::geteuid() ||
         link.owner == folder.owner;
}

bool FindSaveTarget(FileSystem& system, std::string path, SaveTarget& target) {
  for (int link = 0; link <= kMostLinks; ++link) {
    target.nameStart = FolderLength(path);
    target.path = std::move(path);
    if (target.nameStart == target.path.size()) {
      return false;  // a folder, not a file
    }
    target.folder.Reset(OpenFolder(system, target.path, target.nameStart));
    if (!target.folder.IsOpen()) {
      return false;
    }
    FileStatus status;
    if (system.StatAt(target.folder.Get(), target.Name(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT;
    }
    if (!S_ISLNK(status.mode)) {
      target.exists = true;
      target.mode = status.mode & kPermissionBits;
      target.owner = status.owner;
      target.group = status.group;
      target.links = status.links;
      target.status = status;
      return S_ISREG(status.mode);
    }
    FileStatus folder;
    if (system.Fstat(target.folder.Get(), &folder) != 0) {
      return false;
    }
    if (!MayFollowLink(status, folder)) {
      errno = EACCES;
      return false;
    }
    std::array<char, PATH_MAX> destination;
    const ssize_t length = system.ReadlinkAt(target.folder.Get(), target.Name(), destination.data(),
                                             destination.size());
    if (length <= 0 || static_cast<std::size_t>(length) == destination.size()) {
      return false;
    }
    const std::string_view to(destination.data(), static_cast<std::size_t>(length));
    path = to.front() == '/' ? std::string(to) : target.path.substr(0, target.nameStart).append(to);
  }
  return false;
}

bool OpenSaveTarget(FileSystem& system, const SaveTarget& target, OpenTarget& opened,
                    FileHold* hold) {
  for (const int access : kTargetAccess) {
    // The target was a regular file when it was found; should another file have taken its
    // name since, the open neither follows a link nor waits for a FIFO.
    opened.file.Reset(system.OpenAt(target.folder.Get(), target.Name(),
                                    access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
    opened.access = access;
    if (opened.file.IsOpen() && hold) {
      FileStatus status;
      if (system.Fstat(opened.file.Get(), &status) != 0) {
        return false;
      }
      if (!HoldAccess::Admits(*hold, &status)) {
        errno = ESTALE;
        return false;
      }
      return true;
    }
    if (opened.file.IsOpen()) {
      return TakeLock(system, opened.file.Get(), LOCK_EX) != LockTaken::kBusy;
    }
    if (errno != EACCES && errno != ETXTBSY) {
      return false;
    }
  }
  return false;
}

}  // namespace v1
}  // namespace gesnpx
