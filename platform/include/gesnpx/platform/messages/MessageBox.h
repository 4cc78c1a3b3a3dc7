#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <string>
#include <string_view>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/ScopedInstall.h"
#include "gesnpx/platform/base/Types.h"

namespace gesnpx {
inline namespace v1 {

inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;

// Shows one message box and answers with the button pressed. The host installs the presenter
// that fits it: a log of its own, standard error in a terminal, a real window in a GUI. Present
// is called on the user-interface thread.
class GESNPX_API MessagePresenter {
 public:
  virtual ~MessagePresenter();
  virtual int Present(std::string_view text, UINT style, UINT help) = 0;
};

// Installs a presenter (none: messages go to standard error) and returns the one it replaces.
// [ui-thread], before or after any module is loaded.
GESNPX_API MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) noexcept;

// Hands the message to the installed presenter and returns its answer. [ui-thread]
GESNPX_API int AfxMessageBox(LPCSTR text, UINT style = MB_OK, UINT help = 0);

// One message as a presenter is given it, for a host that keeps them to show afterwards.
struct ShownMessage {
  std::string text;
  UINT style;
  UINT help;
  bool operator==(const ShownMessage&) const = default;
};

using ScopedMessagePresenter = ScopedInstall<MessagePresenter, &SetMessagePresenter>;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
