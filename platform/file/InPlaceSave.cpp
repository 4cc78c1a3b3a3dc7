#include "file/InPlaceSave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "file/Descriptor.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Puts back the first changed old bytes and the old length, and syncs.
bool Restore(FileSystem& system, int file, const std::vector<BYTE>& old, std::size_t changed) {
  return WriteAllAt(file, old.data(), changed, 0) == changed &&
         system.Ftruncate(file, static_cast<off_t>(old.size())) == 0 && system.Fsync(file) == 0;
}

}  // namespace

bool SaveInPlace(FileSystem& system, const SaveTarget& target, std::span<const BYTE> bytes) {
  // The target was a regular file when it was found; should another file have taken its name
  // since, the open neither follows a link nor waits for a FIFO.
  Descriptor file(system.OpenAt(target.folder.Get(), target.Name(),
                                O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
  struct stat status {};
  if (!file.IsOpen() || system.Fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  // Readers of the platform wait until the new bytes are whole, or the old ones back; the
  // file is looked at again once no one else reads or writes it.
  WaitForLock(file.Get(), LOCK_EX);
  if (system.Fstat(file.Get(), &status) != 0) {
    return false;
  }
  std::vector<BYTE> old;
  if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > old.max_size()) {
    return false;
  }
  old.resize(static_cast<std::size_t>(status.st_size));
  const std::optional<std::size_t> got = ReadAllAt(file.Get(), old.data(), old.size(), 0);
  if (!got) {
    return false;
  }
  old.resize(*got);
  // No cut before the write: until the write fails, the bytes not yet reached are the old ones.
  const std::size_t reached = WriteAllAt(file.Get(), bytes.data(), bytes.size(), 0);
  if (reached == bytes.size() &&
      system.Ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 &&
      system.Fsync(file.Get()) == 0) {
    return true;  // the bytes are on the disk; closing cannot lose them any more
  }
  // Once the whole image is written the cut may have taken the old tail as well.
  const std::size_t changed = reached == bytes.size() ? old.size() : std::min(reached, old.size());
  Restore(system, file.Get(), old, changed);
  return false;
}

}  // namespace v1
}  // namespace gesnpx
