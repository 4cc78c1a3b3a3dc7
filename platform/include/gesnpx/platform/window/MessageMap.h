#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <span>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/Messages.h"

namespace gesnpx {
inline namespace v1 {

class CWnd;

// A window's message table: which handler a message from which control goes to. A table
// names its base, where every message it does not route is looked for next.
using AFX_PMSG = void (CWnd::*)();
using AFX_PMSGHELP = gesnpx::BOOL (CWnd::*)(HELPINFO*);

struct AFX_MSGMAP_ENTRY {
  UINT message;  // WM_COMMAND or WM_HELP
  UINT code;     // the notification code of a WM_COMMAND
  UINT id;       // the control or command number of a WM_COMMAND
  AFX_PMSG command;
  AFX_PMSGHELP help;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* base;
  std::span<const AFX_MSGMAP_ENTRY> entries;
};

// Entries of a table, for handlers of the window class that owns it. Built when first used:
// the compiler cannot convert member pointers at compile time.
template <typename Window>
AFX_MSGMAP_ENTRY OnButtonClicked(UINT id, void (Window::*handler)()) {
  return {WM_COMMAND, BN_CLICKED, id, static_cast<AFX_PMSG>(handler), nullptr};
}

template <typename Window>
AFX_MSGMAP_ENTRY OnEditChange(UINT id, void (Window::*handler)()) {
  return {WM_COMMAND, EN_CHANGE, id, static_cast<AFX_PMSG>(handler), nullptr};
}

template <typename Window>
AFX_MSGMAP_ENTRY OnHelpRequest(gesnpx::BOOL (Window::*handler)(HELPINFO*)) {
  return {WM_HELP, 0, 0, nullptr, static_cast<AFX_PMSGHELP>(handler)};
}

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
