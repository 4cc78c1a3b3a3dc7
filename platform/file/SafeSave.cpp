#include "gesnpx/platform/file/SafeSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <string>
#include <string_view>

#include "file/Descriptor.h"
#include "file/InPlaceSave.h"
#include "file/Leftovers.h"
#include "file/SaveTarget.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the process's umask

std::atomic<unsigned> newFileCounter{0};

// Creates a file of a name no other file has, in the target's folder; name receives it.
int CreateBeside(FileSystem& system, const SaveTarget& target, std::string& name) {
  // The process is asked once: a child after a fork shares it, and O_EXCL keeps their names
  // apart.
  static const std::string process = std::to_string(::getpid());
  const std::string prefix = NewFilePrefix(target).append(process).append(1, '-');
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

void Discard(FileSystem& system, const SaveTarget& target, Descriptor& file,
             const std::string& name) {
  file.Close();
  system.UnlinkAt(target.folder.Get(), name.c_str());
}

bool Save(std::string_view path, std::span<const BYTE> bytes) {
  FileSystem& system = CurrentFileSystem();
  SaveTarget target;
  if (!FindSaveTarget(system, std::string(path), target)) {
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
  RemoveLeftovers(system, target);
  // A rename would leave the file's other names with the old bytes.
  if (target.exists && target.links > 1) {
    return SaveInPlace(system, target, bytes);
  }
  std::string name;
  Descriptor file(CreateBeside(system, target, name));
  if (!file.IsOpen()) {
    const bool folderRefusesNewFiles = errno == EACCES || errno == EPERM;
    return folderRefusesNewFiles && target.exists && SaveInPlace(system, target, bytes);
  }
  // A new file that cannot belong to the target's owner and group would take the file away
  // from them; the change comes first, for it may clear the set-id bits.
  if (target.exists && system.Fchown(file.Get(), target.owner, target.group) != 0) {
    Discard(system, target, file, name);
    return SaveInPlace(system, target, bytes);
  }
  const bool replaced = (!target.exists || system.Fchmod(file.Get(), target.mode) == 0) &&
                        WriteAll(file.Get(), bytes.data(), bytes.size()) &&
                        system.Fsync(file.Get()) == 0 && file.Close() &&
                        system.RenameAt(target.folder.Get(), name.c_str(), target.Name()) == 0;
  if (!replaced) {
    Discard(system, target, file, name);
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
  } catch (const std::bad_alloc&) {  // the paths, the folder's names and the old bytes
    return false;
  }
}
