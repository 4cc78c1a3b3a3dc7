#include "gesnpx/platform/file/SafeSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>

#include "file/CarriedAttributes.h"
#include "file/CurrentFileSystem.h"
#include "file/Descriptor.h"
#include "file/HoldAccess.h"
#include "file/InPlaceSave.h"
#include "file/Leftovers.h"
#include "file/NewFile.h"
#include "file/SaveTarget.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// How a save puts its bytes where the target was; ChooseWay says why.
enum class WayToSave {
  kRename,   // a new file beside the target takes its name
  kInPlace,  // the target itself is written over, as a new file would lose something
  kNoWay,    // no new file could be made, and writing over the target would not help
};

// What the save knows of its new file when it asks for the way.
enum class NewFileStep {
  kNotTried,
  kNotMade,     // its creation failed with the error given
  kNotCarried,  // made, but what the target carries did not all pass to it
};

// The whole rule: a save replaces its target by a new file unless that would lose something,
// and writes over the target itself where that is the one way left. Each step of the save asks
// again with what it has found.
WayToSave ChooseWay(const SaveTarget& target, NewFileStep step, int error = 0) {
  // A rename would leave the target's other names with the old bytes.
  if (target.exists && target.links > 1) {
    return WayToSave::kInPlace;
  }
  switch (step) {
    case NewFileStep::kNotTried:
      return WayToSave::kRename;
    case NewFileStep::kNotMade:
      // The folder refuses new files, but the target itself may be written.
      return target.exists && (error == EACCES || error == EPERM) ? WayToSave::kInPlace
                                                                  : WayToSave::kNoWay;
    case NewFileStep::kNotCarried:
      // A new file that cannot carry the target's owner, group, extended attributes and ACL
      // would take the file away from its users or change who may do what with it.
      return WayToSave::kInPlace;
  }
  return WayToSave::kNoWay;
}

void Discard(FileSystem& system, const SaveTarget& target, NewFile& made) {
  made.file.Close();
  system.UnlinkAt(target.folder.Get(), made.name.c_str());
}

// Makes the new file of a save and gives it the owner, group, extended attributes and ACL of
// the existing target: the way to save that this leaves. The owner comes first, and the
// permission bits only with the bytes, for the changes before them may clear the set-id bits.
WayToSave MakeNewFile(FileSystem& system, const SaveTarget& target, const OpenTarget& old,
                      NewFile& made) {
  if (!CreateNewFile(system, target, made)) {
    return ChooseWay(target, NewFileStep::kNotMade, errno);
  }
  const int file = made.file.Get();
  if (target.exists && (system.Fchown(file, target.owner, target.group) != 0 ||
                        !CarryAttributes(system, old.file.Get(), file))) {
    Discard(system, target, made);
    return ChooseWay(target, NewFileStep::kNotCarried);
  }
  return WayToSave::kRename;
}

bool ReplaceByNewFile(FileSystem& system, const SaveTarget& target, NewFile& made,
                      std::span<const BYTE> bytes, FileHold* hold) {
  const int file = made.file.Get();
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
  if (hold) {
    // The new file's lock, held since its creation, keeps the file at the path held.
    HoldAccess::Saved(*hold, made.lock.Release());
  }
  return true;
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
  // Under a hold, only the file held is written, or a new one where the hold found nothing.
  FileHold* hold = HoldAccess::OnPath(path);
  if (hold && !HoldAccess::Admits(*hold, target.exists ? &target.status : nullptr)) {
    return false;
  }
  RemoveLeftovers(system, target);
  // The lock keeps our readers from a file half written, and the save from a file that another
  // program holds locked; it is held until the save ends.
  OpenTarget old;
  if (target.exists && !OpenSaveTarget(system, target, old, hold)) {
    return false;
  }
  NewFile made;
  WayToSave way = ChooseWay(target, NewFileStep::kNotTried);
  if (way == WayToSave::kRename) {
    way = MakeNewFile(system, target, old, made);
  }
  if (way == WayToSave::kRename) {
    return ReplaceByNewFile(system, target, made, bytes, hold);
  }
  if (way == WayToSave::kNoWay || !SaveInPlace(system, target, old, bytes)) {
    return false;
  }
  if (hold) {
    HoldAccess::Saved(*hold, -1);
  }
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
