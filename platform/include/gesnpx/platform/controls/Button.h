#pragma once

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/Wnd.h"

// A push button of a dialog.
class GESNPX_API CButton : public CWnd {
 public:
  ~CButton() override;
};
