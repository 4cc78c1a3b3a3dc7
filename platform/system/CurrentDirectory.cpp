/*
 * Copies the working directory to the caller's buffer, or tells how much room it needs.
 */
#include "gesnpx/platform/system/CurrentDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace gesnpx {
inline namespace v1 {

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) noexcept {
  const std::unique_ptr<char, decltype(&std::free)> directory(::getcwd(nullptr, 0), &std::free);
  if (!directory) {
    return 0;
  }
  const std::size_t length = std::strlen(directory.get());
  // For "/tmp", a size of 4 gives 5, nul included, with nothing written; a size of 5 gives 4.
  if (!buffer || length + 1 > size) {
    return static_cast<DWORD>(length + 1);
  }
  std::memcpy(buffer, directory.get(), length + 1);
  return static_cast<DWORD>(length);
}

}  // namespace v1
}  // namespace gesnpx
