#pragma once

#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// Gives the open file to, made to replace the open target from, the target's extended
// attributes and its POSIX access ACL; false when any of them could not be read or given.
bool CarryAttributes(FileSystem& system, int from, int to);

}  // namespace v1
}  // namespace gesnpx
