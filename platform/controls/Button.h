#pragma once

#include "platform/base/Export.h"
#include "platform/window/Wnd.h"

// A push button of a dialog.
class PLATFORM_API CButton : public CWnd {
 public:
  ~CButton() override;
};
