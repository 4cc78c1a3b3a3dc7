#pragma once

#include <span>

#include "file/SaveTarget.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// Writes bytes over the existing target itself, open and under its exclusive lock, for a target
// that a new file could not replace without losing something. The old bytes that the save
// changes are kept first: those the new ones overwrite in memory, those past the new end (which
// the cut takes) in memory up to 1 MiB and beyond that in a file of no name beside the target,
// which must then be allowed. The new bytes are written over the old, the file cut to their
// length and synced; on any failure the old bytes and length are put back and the answer is
// false. The memory a save takes does not grow with the old file.
bool SaveInPlace(FileSystem& system, const SaveTarget& target, const OpenTarget& opened,
                 std::span<const BYTE> bytes);

}  // namespace v1
}  // namespace gesnpx
