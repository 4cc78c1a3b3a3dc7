#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What the host learns where the module gave up on a file that another program keeps locked.

// What a lock of another program keeps out: a read of ours (an exclusive flock, a write
// record lock) or a save of ours (a lock of any kind).
enum class KeptOut { kRead, kSave };

struct FileInUse {
  pid_t holder = 0;  // the process that holds the lock; 0 where the system does not tell
};

// Whether another process keeps a lock on the regular file at path that keeps out what is
// given; asked at once, without waiting. The holder comes from fcntl for a record lock of a
// process, and from /proc/locks for a flock; the system names none for a lock of an open file
// description.
std::optional<FileInUse> FindFileInUse(const std::string& path, KeptOut what);

// "PATH is in use by another program: process N holds a lock on it", or without the process
// where none is known.
std::string InUseText(const std::string& path, const FileInUse& inUse);
