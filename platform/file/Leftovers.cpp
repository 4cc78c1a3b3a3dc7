#include "file/Leftovers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file/Descriptor.h"
#include "file/NewFile.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr std::size_t kLongestStem = 64;  // of the target's name in a new file's name

// The number in text when text is exactly the way a number is written; nothing otherwise.
template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || std::to_string(value) != text) {
    return std::nullopt;
  }
  return value;
}

// Whether name is that of a new file of a save: prefix, a process number, '-', a counter.
bool IsNewFileName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return false;
  }
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !NumberOf<unsigned>(name.substr(dash + 1))) {
    return false;
  }
  const std::optional<pid_t> process = NumberOf<pid_t>(name.substr(0, dash));
  return process && *process > 0;
}

// Whether the regular file name is abandoned: no save holds its lock, which is taken here and
// held until the file is removed. The process number in the name cannot tell: the saving
// process may be one that this one cannot see, as in another pid namespace, and a number of
// a killed save may be another process's now.
bool IsAbandoned(FileSystem& system, int folder, const std::string& name, Descriptor& held) {
  struct stat status {};
  if (system.StatAt(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode)) {
    return false;
  }
  held.Reset(system.OpenAt(folder, name.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
  return held.IsOpen() && system.Flock(held.Get(), LOCK_EX | LOCK_NB) == 0 &&
         NamesFile(system, folder, name.c_str(), held.Get());
}

}  // namespace

std::string NewFilePrefix(const SaveTarget& target) {
  std::string prefix(1, '.');
  prefix.append(std::string_view(target.Name()).substr(0, kLongestStem));
  return prefix.append(1, '.');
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
