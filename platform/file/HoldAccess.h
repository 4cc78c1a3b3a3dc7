#pragma once

#include <string_view>

#include "gesnpx/platform/file/FileHold.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// What the file layer's reads and saves ask of the holds this process has taken.
struct HoldAccess {
  // The hold taken on path, as the path was given, if one was.
  static FileHold* OnPath(std::string_view path) noexcept;
  // Whether the hold keeps the lock of the open file of status.
  static bool Holds(const FileHold& hold, const FileStatus& status) noexcept;
  // Whether a save may write what it found at the hold's path (nullptr: nothing): the file the
  // hold holds, nothing where the hold found nothing, anything where it could not look.
  // Otherwise the hold learns that it was displaced.
  static bool Admits(FileHold& hold, const FileStatus* found) noexcept;
  // A save wrote the path: in place (lock -1), or by a new file whose lock is now the hold's.
  static void Saved(FileHold& hold, int lock) noexcept;
};

}  // namespace v1
}  // namespace gesnpx
