#pragma once

#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// The platform's own way to the installed file system; hosts install one, never ask for it.
// The instance every file operation goes through: the real system unless a test installed
// another one. A call of an installed one that throws answers -1 with errno EIO, as a call
// that failed.
FileSystem& CurrentFileSystem() noexcept;

}  // namespace v1
}  // namespace gesnpx
