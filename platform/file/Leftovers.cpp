#include "file/Leftovers.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "file/Descriptor.h"
#include "file/FileLock.h"
#include "file/NewFile.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr std::size_t kLongestStem = 64;  // of the target's name in a new file's name
// What follows the target's name in a new file's name, before its random part; no program
// but ours names its files so.
constexpr std::string_view kMarker = "~gesnpx-";

// Whether name is that of a new file of a save: prefix and the random part.
bool IsNewFileName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return false;
  }
  name.remove_prefix(prefix.size());
  return name.size() == kRandomDigits && name.find_first_not_of(kRandomDigitSet) == name.npos;
}

// Whether the regular file name is abandoned: no save holds its lock, which is taken here and
// held until the file is removed, and no other program holds a lock of any kind on it.
bool IsAbandoned(FileSystem& system, int folder, const std::string& name, Descriptor& held) {
  FileStatus status;
  if (system.StatAt(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.mode)) {
    return false;
  }
  held.Reset(system.OpenAt(folder, name.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
  return held.IsOpen() && HoldsTheOnlyLock(system, held.Get()) &&
         NamesFile(system, folder, name.c_str(), held.Get());
}

}  // namespace

std::string NewFilePrefix(const SaveTarget& target) {
  std::string prefix(1, '.');
  prefix.append(std::string_view(target.Name()).substr(0, kLongestStem));
  return prefix.append(1, '.').append(kMarker);
}

void RemoveLeftovers(FileSystem& system, const SaveTarget& target) {
  std::vector<std::string> names;
  if (system.ListAt(target.folder.Get(), names) != 0) {
    return;  // a folder that may not be listed keeps them; the save goes on
  }
  const std::string prefix = NewFilePrefix(target);
  for (const std::string& name : names) {
    Descriptor held(-1);
    if (IsNewFileName(name, prefix) && IsAbandoned(system, target.folder.Get(), name, held)) {
      system.UnlinkAt(target.folder.Get(), name.c_str());
    }
  }
}

}  // namespace v1
}  // namespace gesnpx
