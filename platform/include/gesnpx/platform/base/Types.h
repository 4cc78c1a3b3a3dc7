#pragma once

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

}  // namespace v1
}  // namespace gesnpx

// Macros, as the original platform has them, and only where no other library (curses, glib)
// defined them first: theirs mean the same 0 and 1, and either header may come first.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
