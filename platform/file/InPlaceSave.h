#pragma once

#include <span>

#include "file/SaveTarget.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// Writes bytes over the existing target itself, open and under its exclusive lock, for a target
// that a new file could not replace without losing something. The old bytes are read first,
// the new ones written over them, the file cut to their length and synced; on any failure the
// old bytes and length are put back and the answer is false.
bool SaveInPlace(FileSystem& system, const OpenTarget& target, std::span<const BYTE> bytes);

}  // namespace v1
}  // namespace gesnpx
