#include "support/LockWaiter.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

// Pauses of the waiter seen with the file open before it counts as waiting.
constexpr long kPausesWhileOpen = 3;

// The descriptor of pid that has the file (device, inode) open, if one does.
std::optional<std::string> DescriptorOnFile(pid_t pid, const struct stat& file) {
  std::error_code error;
  const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    struct stat open {};
    if (::stat(entry.path().c_str(), &open) == 0 && open.st_dev == file.st_dev &&
        open.st_ino == file.st_ino) {
      return entry.path().filename().string();
    }
  }
  return std::nullopt;
}

std::optional<long> VoluntarySwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    constexpr std::string_view kName = "voluntary_ctxt_switches:";
    if (line.starts_with(kName)) {
      return std::stol(line.substr(kName.size()));
    }
  }
  return std::nullopt;
}

}  // namespace

bool WaitUntilWaitingForLock(pid_t pid, const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) {
    return false;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  long firstSeen = -1;  // the switches when the file was first seen open, -1 before
  while (std::chrono::steady_clock::now() < end) {
    const std::optional<long> switches = VoluntarySwitches(pid);
    if (!switches) {
      return false;  // the process ended
    }
    if (!DescriptorOnFile(pid, file)) {
      firstSeen = -1;
    } else if (firstSeen < 0) {
      firstSeen = *switches;
    } else if (*switches - firstSeen >= kPausesWhileOpen) {
      return true;
    }
    std::this_thread::yield();
  }
  return false;
}
