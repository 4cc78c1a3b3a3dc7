#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "file/Descriptor.h"
#include "gesnpx/platform/file/FileHold.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// The regular file that a save replaces, at the end of any symbolic links. Every call on it
// goes through its open folder, so that the path is looked up once.
struct SaveTarget {
  std::string path;
  std::size_t nameStart = 0;  // where its name begins in path
  Descriptor folder{-1};
  bool exists = false;
  // What the file is, when it exists.
  std::uint32_t mode = 0;  // permission bits
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t links = 0;
  FileStatus status;  // all of it

  const char* Name() const noexcept { return path.c_str() + nameStart; }
};

// Follows path to the file a save writes; false when that is no regular file (nor a name free
// for one), or its folder does not open.
bool FindSaveTarget(FileSystem& system, std::string path, SaveTarget& target);

// The existing target, open for the save: for reading and writing where this process may,
// otherwise for one of them. It holds the target's exclusive lock from before its bytes or
// attributes are read until the save ends.
struct OpenTarget {
  Descriptor file{-1};
  int access = O_RDONLY;  // O_RDWR, O_WRONLY or O_RDONLY
};

// Opens the existing target and takes its lock, or, under a hold of this process, makes sure
// that what opened is the file held; false, with errno set, when it does not open, another
// holder kept a lock on it for the whole wait, or it is not the file held.
bool OpenSaveTarget(FileSystem& system, const SaveTarget& target, OpenTarget& opened,
                    FileHold* hold);

}  // namespace v1
}  // namespace gesnpx
