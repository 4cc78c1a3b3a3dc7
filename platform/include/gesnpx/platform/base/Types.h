#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <cstdint>

#include "gesnpx/platform/base/FrameworkNames.h"

namespace gesnpx {
inline namespace v1 {

// The framework's scalar names, fixed to the widths the module's records and calls rely on.
// Its BOOL, an int, is gesnpx::BOOL like the rest: X11's <X11/Xmd.h> has a one-byte BOOL of its
// own in the global namespace.
using BOOL = int;
using BYTE = std::uint8_t;  // the same type as X11's BYTE
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LPCSTR = const char*;
using LPSTR = char*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

// The framework's BOOL values, as the original platform's macros have them.
inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
