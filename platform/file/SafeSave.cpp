#include "platform/file/SafeSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <new>
#include <string>
#include <string_view>

#include "platform/file/CFile.h"
#include "platform/file/Descriptor.h"
#include "platform/file/FileSystem.h"

namespace {

constexpr int kMostLinks = 40;  // the system's own limit on links followed in one path
constexpr int kNameAttempts = 100;
constexpr std::size_t kLongestStem = 64;  // of the target's name in the new file's name
constexpr mode_t kNewFileMode = 0666;     // less the process's umask
constexpr mode_t kPermissionBits = 07777;

std::atomic<unsigned> newFileCounter{0};

// The regular file that a save replaces, at the end of any symbolic links. Every call on it
// goes through its open folder, so that the path is looked up once.
struct Target {
  std::string path;
  std::size_t nameStart = 0;  // where its name begins in path
  Descriptor folder{-1};
  bool exists = false;
  mode_t mode = 0;  // its permission bits, when it exists
  uid_t owner = 0;

  const char* Name() const noexcept { return path.c_str() + nameStart; }
};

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

bool FindTarget(FileSystem& system, std::string path, Target& target) {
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
    struct stat status {};
    if (system.StatAt(target.folder.Get(), target.Name(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT;
    }
    if (!S_ISLNK(status.st_mode)) {
      target.exists = true;
      target.mode = status.st_mode & kPermissionBits;
      target.owner = status.st_uid;
      return S_ISREG(status.st_mode);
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

// Creates a file of a name no other file has, in the target's folder; name receives it.
int CreateBeside(FileSystem& system, const Target& target, std::string& name) {
  // The process is asked once: a child after a fork shares it, and O_EXCL keeps their names
  // apart.
  static const std::string process = std::to_string(::getpid());
  std::string prefix(1, '.');
  prefix.append(std::string_view(target.Name()).substr(0, kLongestStem));
  prefix.append(1, '.').append(process).append(1, '-');
  // Only the owner may see the bytes until they carry the target's own permission bits.
  const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : kNewFileMode;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = prefix;
    name.append(std::to_string(newFileCounter.fetch_add(1, std::memory_order_relaxed)));
    const int descriptor = system.OpenAt(target.folder.Get(), name.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (descriptor >= 0 || errno != EEXIST) {
      return descriptor;
    }
  }
  return -1;
}

// The way the file layer saved before it could replace files: open with truncation, write.
bool WriteInPlace(const std::string& path, std::span<const BYTE> bytes) {
  CFile file;
  return file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) &&
         file.Write(bytes.data(), static_cast<UINT>(bytes.size())) && file.Flush() && file.Close();
}

bool Save(std::string_view path, std::span<const BYTE> bytes) {
  FileSystem& system = CurrentFileSystem();
  Target target;
  if (!FindTarget(system, std::string(path), target)) {
    return false;
  }
  // A file that its user could not have written is never replaced. For its owner the write
  // bit decides; anyone else asks the system, which knows groups, lists and privileges.
  const bool mayWrite = !target.exists ||
                        (target.owner == ::geteuid() && (target.mode & S_IWUSR) != 0) ||
                        system.WriteAccessAt(target.folder.Get(), target.Name()) == 0;
  if (!mayWrite) {
    return false;
  }
  std::string name;
  Descriptor file(CreateBeside(system, target, name));
  if (!file.IsOpen()) {
    const bool folderRefusesNewFiles = errno == EACCES || errno == EPERM;
    return folderRefusesNewFiles && target.exists && WriteInPlace(target.path, bytes);
  }
  const bool replaced = (!target.exists || system.Fchmod(file.Get(), target.mode) == 0) &&
                        WriteAll(file.Get(), bytes.data(), bytes.size()) &&
                        system.Fsync(file.Get()) == 0 && file.Close() &&
                        system.RenameAt(target.folder.Get(), name.c_str(), target.Name()) == 0;
  if (!replaced) {
    file.Close();
    system.UnlinkAt(target.folder.Get(), name.c_str());
    return false;
  }
  // Makes the rename reach the disk too; the target holds the new bytes whatever this says.
  system.Fsync(target.folder.Get());
  return true;
}

}  // namespace

bool SaveFileSafely(LPCSTR path, std::span<const BYTE> bytes) noexcept {
  if (!path || *path == '\0') {
    return false;
  }
  try {
    return Save(path, bytes);
  } catch (const std::bad_alloc&) {  // the paths are the only memory a save takes
    return false;
  }
}
