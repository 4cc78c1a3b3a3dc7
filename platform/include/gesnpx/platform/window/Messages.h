#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Types.h"

namespace gesnpx {
inline namespace v1 {

// The numbers of the window system's messages, notifications and commands that dialogs and
// their controls exchange.

// Messages to a window.
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_HELP = 0x0053;

// Messages to an edit box.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;

// Messages to a drop-down list, and what one answers for no entry.
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr int CB_ERR = -1;

// Notification codes carried by WM_COMMAND.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT EN_CHANGE = 0x0300;

// Commands every dialog knows.
inline constexpr int IDCANCEL = 2;

// The control number of template items that are never addressed.
inline constexpr UINT IDC_STATIC = 0xFFFF;

// The text limit of an edit box that nobody limited.
inline constexpr int kDefaultTextLimit = 32767;

// What the help request (WM_HELP) carries; the dialogs of this platform do not read it.
struct HELPINFO {
  UINT control;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
