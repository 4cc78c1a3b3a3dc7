#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"

namespace gesnpx {
inline namespace v1 {

// Writes the process's current directory into buffer, which holds size characters, and
// answers its length. When it does not fit, nothing is written and the answer is the size it
// needs, its terminator counted; 0 when the system cannot tell.
GESNPX_API DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) noexcept;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
