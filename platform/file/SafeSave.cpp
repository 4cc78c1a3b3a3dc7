#include "gesnpx/platform/file/SafeSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>

#include "file/CarriedAttributes.h"
#include "file/Descriptor.h"
#include "file/InPlaceSave.h"
#include "file/Leftovers.h"
#include "file/NewFile.h"
#include "file/SaveTarget.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

namespace {

void Discard(FileSystem& system, const SaveTarget& target, NewFile& made) {
  made.file.Close();
  system.UnlinkAt(target.folder.Get(), made.name.c_str());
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
  // The lock keeps our readers from a file half written, and the save from a file that another
  // program holds locked; it is held until the save ends.
  OpenTarget old;
  if (target.exists && !OpenSaveTarget(system, target, old)) {
    return false;
  }
  // A rename would leave the file's other names with the old bytes.
  if (target.exists && target.links > 1) {
    return SaveInPlace(system, target, old, bytes);
  }
  NewFile made;
  if (!CreateNewFile(system, target, made)) {
    const bool folderRefusesNewFiles = errno == EACCES || errno == EPERM;
    return folderRefusesNewFiles && target.exists && SaveInPlace(system, target, old, bytes);
  }
  // A new file that cannot carry the target's owner, group, extended attributes and ACL
  // would take the file away from its users or change who may do what with it. The owner
  // comes first and the permission bits last, for the changes before them may clear the
  // set-id bits.
  const int file = made.file.Get();
  if (target.exists && (system.Fchown(file, target.owner, target.group) != 0 ||
                        !CarryAttributes(system, old.file.Get(), file))) {
    Discard(system, target, made);
    return SaveInPlace(system, target, old, bytes);
  }
  const bool replaced = (!target.exists || system.Fchmod(file, target.mode) == 0) &&
                        WriteAll(file, bytes.data(), bytes.size()) && system.Fsync(file) == 0 &&
                        made.file.Close() &&
                        system.RenameAt(target.folder.Get(), made.name.c_str(), target.Name()) == 0;
  if (!replaced) {
    Discard(system, target, made);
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

}  // namespace v1
}  // namespace gesnpx
