#pragma once

#include <string>

#include "file/SaveTarget.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// How the name of each new file that a save makes beside its target begins: a dot, the
// target's name (or its start) and a dot. The saving process's number, '-' and a counter
// follow.
std::string NewFilePrefix(const SaveTarget& target);

// Removes the new files of saves of the target that were killed before they could rename or
// remove them: the regular files of such names whose lock no save holds. A file of a save
// still running, whatever process namespace it runs in, or of any other name, stays.
void RemoveLeftovers(FileSystem& system, const SaveTarget& target);

}  // namespace v1
}  // namespace gesnpx
