#pragma once

#include "file/SaveTarget.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// Gives the open file to, made to replace the existing target, the target's extended
// attributes and its POSIX access ACL; false when any of them could not be read or given.
bool CarryAttributes(FileSystem& system, const SaveTarget& target, int to);

}  // namespace v1
}  // namespace gesnpx
