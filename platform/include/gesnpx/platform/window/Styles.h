/*
 * Style values that a template item or window combines with OR; the low sixteen bits depend on the
 * window class, so 0x80 is DS_MODALFRAME on a dialog but ES_AUTOHSCROLL on an edit box.
 */
#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Types.h"

namespace gesnpx {
inline namespace v1 {

// Style bits of windows and of the controls a dialog template describes.

inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// Includes the WS_BORDER bit, so a nonzero test also matches a bare border; compare both bits.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;

inline constexpr DWORD DS_MODALFRAME = 0x00000080;
inline constexpr DWORD DS_SETFONT = 0x00000040;

inline constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
inline constexpr DWORD BS_GROUPBOX = 0x00000007;
// The type is a number, not flags: 7 & 1 is nonzero, so a group box would pass a bit test for
// BS_DEFPUSHBUTTON; mask, then compare.
inline constexpr DWORD BS_TYPEMASK = 0x0000000F;

inline constexpr DWORD ES_AUTOHSCROLL = 0x00000080;

inline constexpr DWORD SS_RIGHT = 0x00000002;
inline constexpr DWORD SS_TYPEMASK = 0x0000001F;

inline constexpr DWORD CBS_DROPDOWNLIST = 0x00000003;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
