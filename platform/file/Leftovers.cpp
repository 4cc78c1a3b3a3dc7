#include "file/Leftovers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The process that made a file of this name: prefix, a process number, '-', a counter.
std::optional<pid_t> MakerOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return std::nullopt;
  }
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !NumberOf<unsigned>(name.substr(dash + 1))) {
    return std::nullopt;
  }
  const std::optional<pid_t> process = NumberOf<pid_t>(name.substr(0, dash));
  return process && *process > 0 ? process : std::nullopt;
}

bool IsGone(pid_t process) {
  return ::kill(process, 0) != 0 && errno == ESRCH;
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
    const std::optional<pid_t> maker = MakerOf(name, prefix);
    struct stat status {};
    if (maker && IsGone(*maker) &&
        system.StatAt(target.folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      system.UnlinkAt(target.folder.Get(), name.c_str());
    }
  }
}
