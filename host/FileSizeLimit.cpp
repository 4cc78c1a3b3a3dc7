/*
 * Keeps the process alive at the file size limit and explains a failed save from the soft limit.
 */
#include "FileSizeLimit.h"

#include <sys/resource.h>

#include <csignal>

void KeepRunningPastTheFileSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<std::string> PastTheFileSizeLimit(std::uint64_t size) {
  rlimit limit{};
  // A size equal to the limit fits: at 4096, only 4097 bytes or more get the text.
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= size) {
    return std::nullopt;
  }
  return "the save went past the file size limit of " + std::to_string(limit.rlim_cur) +
         " bytes (ulimit -f)";
}
