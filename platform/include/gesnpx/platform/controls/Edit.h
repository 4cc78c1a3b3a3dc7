#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/Wnd.h"

namespace gesnpx {
inline namespace v1 {

// An edit box of a dialog.
class GESNPX_API CEdit : public CWnd {
 public:
  ~CEdit() override;

  // Selects from start to end (-1: to the end of the text).
  void SetSel(int start, int end);
  // Deletes the selection.
  void Clear();
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
