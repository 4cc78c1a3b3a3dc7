#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "gesnpx/platform/base/FrameworkNames.h"

namespace gesnpx {
inline namespace v1 {

// A file's offset or length: 64 bits wide whatever _FILE_OFFSET_BITS a host compiles with.
using FileOffset = std::int64_t;

// What the file layer reads of a file's status. Of fixed width, so that the file layer's calls
// have one layout in every host, with large-file support or without (unlike off_t and struct stat);
// StatusOf fills it from the system's record.
struct alignas(8) FileStatus {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  FileOffset size = 0;
  std::uint64_t links = 0;
  std::uint32_t mode = 0;  // the type and permission bits, as st_mode holds them
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

static_assert(sizeof(FileOffset) == 8);
static_assert(sizeof(FileStatus) == 48 && alignof(FileStatus) == 8);
static_assert(offsetof(FileStatus, size) == 16 && offsetof(FileStatus, mode) == 32 &&
              offsetof(FileStatus, group) == 40);

// Inline, so that the record is read with the layout of the code that has it.
inline FileStatus StatusOf(const struct stat& status) noexcept {
  return {static_cast<std::uint64_t>(status.st_dev),  static_cast<std::uint64_t>(status.st_ino),
          static_cast<FileOffset>(status.st_size),    static_cast<std::uint64_t>(status.st_nlink),
          static_cast<std::uint32_t>(status.st_mode), static_cast<std::uint32_t>(status.st_uid),
          static_cast<std::uint32_t>(status.st_gid)};
}

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
