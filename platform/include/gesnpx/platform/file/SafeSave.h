#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <span>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/file/FileStatus.h"

namespace gesnpx {
inline namespace v1 {

// Makes the file at path hold exactly bytes, and never leaves the previous file changed or
// missing when it answers false. Where a new file can take the target's place with nothing
// lost, the bytes go to a new file beside the target, reach the disk, and that file is renamed
// over the target; the folder is then synced where the system lets it be (a folder that may
// not be listed cannot be), which never makes the save fail. Then:
// - a symbolic link is written through: its final target is saved and the link stays; but a
//   link in a sticky, world-writable folder is followed only as MayFollowLink says, and
//   otherwise the answer is false with nothing written;
// - an existing target keeps its permission bits, its owner, its group, its POSIX ACL and
//   its extended attributes; a new one gets 0666 less the umask;
// - an existing target that this process may not write is left alone: false;
// - an existing target is held under its exclusive advisory lock (flock) from before anything
//   of it is read until the save ends, which keeps readers through CFile out; a target on
//   which another holder keeps a lock of any kind (flock, or a record lock of fcntl) for about
//   a second is left alone: false;
// - under a FileHold of this process on path, the lock is the hold's: the save writes only the
//   file held (or, where the hold found nothing, a new file, which the hold then holds), and
//   answers false with nothing written when another file is at the path;
// - a target with more than one name, or whose owner, group, ACL or extended attributes the
//   new file cannot be given, or in a folder that allows no new file, is written in place:
//   the old bytes it changes are kept (in memory, or, for a long file, partly in an unnamed
//   file beside, so that memory stays small), the new ones written over them, the file cut to
//   their length and synced; on a failure the old bytes and length are put back, unless the
//   system fails that too. A machine that stops during that write, or a process killed
//   between the write and the cut of a shorter image, can leave the file damaged;
// - on every other failure (no such folder, a target that is not a regular file, an error at
//   any step) the answer is false, the target is as it was and no new file stays.
// The new file, named after the target with a marker of ours and a random part, holds an
// exclusive lock (flock) from its creation to the end of the save. The new files of this
// target that killed saves left behind, those of such names on which no one holds a lock of
// any kind, are removed; no other file is.
GESNPX_API bool SaveFileSafely(LPCSTR path, std::span<const BYTE> bytes) noexcept;

// Whether a save follows the symbolic link link (its lstat) in the folder folder (its stat, both
// given by StatusOf):
// the kernel's rule for links in sticky, world-writable folders, applied whatever the system's
// setting of it. There only the links of this process's effective user and of the folder's
// owner are followed, for anyone else may have laid them.
GESNPX_API bool MayFollowLink(const FileStatus& link, const FileStatus& folder) noexcept;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
