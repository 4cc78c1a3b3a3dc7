/*
 * Looks for a library from the running executable's folder, or from the working directory when
 * /proc/self/exe cannot be read.
 */
#include "PlchostFiles.h"

#include <filesystem>
#include <system_error>

std::string PlchostFile(const char* installed, const char* inBuildTree) {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = error ? std::filesystem::current_path() : executable.parent_path();
  const auto placed = (folder / installed).lexically_normal();
  if (std::filesystem::exists(placed, error)) {
    return placed.string();
  }
  // From /a/bin this gives a path in /a/lib.
  return (folder.parent_path() / "lib" / inBuildTree).string();
}
