#pragma once

#include <string>

#include "file/Descriptor.h"
#include "file/SaveTarget.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// The file that a save makes beside its target to take the target's place. It holds an
// exclusive lock from before anyone else could take it until the save ends, which tells the
// removal of leftovers that the file is not abandoned.
struct NewFile {
  std::string name;
  Descriptor file{-1};  // read and written; closed before the rename, so that a late error is seen
  Descriptor lock{-1};  // the same open file, holding the lock until the save lets it go
};

// Creates the new file of a save of target under a name that no other file has; false, with
// errno set, when none could be made.
bool CreateNewFile(FileSystem& system, const SaveTarget& target, NewFile& made);

// Whether name in the open folder is the open file descriptor, not another file of that name.
bool NamesFile(FileSystem& system, int folder, const char* name, int descriptor);

}  // namespace v1
}  // namespace gesnpx
