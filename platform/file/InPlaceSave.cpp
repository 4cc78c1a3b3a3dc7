#include "file/InPlaceSave.h"

#include <fcntl.h>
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

bool SaveInPlace(FileSystem& system, const OpenTarget& target, std::span<const BYTE> bytes) {
  // The lock is held since before the file was looked at, so its length is that of now.
  struct stat status {};
  if (target.access != O_RDWR || system.Fstat(target.file.Get(), &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return false;
  }
  const int file = target.file.Get();
  std::vector<BYTE> old;
  if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > old.max_size()) {
    return false;
  }
  old.resize(static_cast<std::size_t>(status.st_size));
  const std::optional<std::size_t> got = ReadAllAt(file, old.data(), old.size(), 0);
  if (!got) {
    return false;
  }
  old.resize(*got);
  // No cut before the write: until the write fails, the bytes not yet reached are the old ones.
  const std::size_t reached = WriteAllAt(file, bytes.data(), bytes.size(), 0);
  if (reached == bytes.size() && system.Ftruncate(file, static_cast<off_t>(bytes.size())) == 0 &&
      system.Fsync(file) == 0) {
    return true;  // the bytes are on the disk; closing cannot lose them any more
  }
  // Once the whole image is written the cut may have taken the old tail as well.
  const std::size_t changed = reached == bytes.size() ? old.size() : std::min(reached, old.size());
  Restore(system, file, old, changed);
  return false;
}

}  // namespace v1
}  // namespace gesnpx
