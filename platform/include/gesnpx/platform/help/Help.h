#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <string>
#include <string_view>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/ScopedInstall.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// The help engine: a request names a help file, a command and the command's data. The host
// installs the presenter that fits it, like the message presenter: standard error in a
// terminal, a real window in a GUI. Open is called on the user-interface thread.
inline constexpr UINT HELP_CONTEXT = 1;  // data: the context number to open the file at

class GESNPX_API HelpPresenter {
 public:
  virtual ~HelpPresenter();
  // Opens the help file at what the command and its data ask for.
  virtual void Open(std::string_view file, UINT command, DWORD_PTR data) = 0;
};

// Installs a presenter (none: requests go to standard error) and returns the one it replaces.
// [ui-thread], before or after any module is loaded.
GESNPX_API HelpPresenter* SetHelpPresenter(HelpPresenter* presenter) noexcept;

// Hands the request to the installed presenter; TRUE, as the engine answers once it started.
// [ui-thread]
GESNPX_API gesnpx::BOOL WinHelpA(HWND window, LPCSTR file, UINT command, DWORD_PTR data);

using ScopedHelpPresenter = ScopedInstall<HelpPresenter, &SetHelpPresenter>;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
