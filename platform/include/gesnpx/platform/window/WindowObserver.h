#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <cstddef>
#include <string>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/ScopedInstall.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/DialogTemplate.h"
#include "gesnpx/platform/window/UserScript.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// What a host watches of the dialogs it lets the user work in: their state when asked, every
// move of the focus that the program (not the user) makes, and the result each one ends with.

struct GESNPX_API ControlState {
  UINT id;
  ControlKind kind;
  std::string text;                // edit boxes and statics
  std::vector<std::string> items;  // drop-down lists
  int selection;                   // drop-down lists, -1 for none
  bool enabled;
  bool visible;
};

struct GESNPX_API DialogState {
  UINT focus;                          // 0 for none
  std::vector<ControlState> controls;  // every addressed item, in template order
};

class GESNPX_API WindowObserver {
 public:
  virtual ~WindowObserver();
  virtual void StateReported(const DialogState& state) = 0;
  virtual void FocusMoved(UINT control) = 0;
  virtual void DialogClosed(long result) = 0;
  // A script stopped at the action of that position, for the reason given, before the dialog
  // gets the close command; an observer that plays no such steps need not hear it.
  virtual void ScriptStopped(std::size_t action, ScriptStop reason, const DialogState& state);
  // The dialog ended before the user's action of that position could be played; it and the
  // actions after it are not played.
  virtual void ActionsOutlived(std::size_t action);
};

// Installs an observer (none: nothing is reported) and returns the one it replaces.
// [ui-thread], before or after any module is loaded; it hears on that thread.
GESNPX_API WindowObserver* SetWindowObserver(WindowObserver* observer) noexcept;

using ScopedWindowObserver = ScopedInstall<WindowObserver, &SetWindowObserver>;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
