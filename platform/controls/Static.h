#pragma once

#include "platform/base/Export.h"
#include "platform/window/Wnd.h"

// A text of a dialog that the user cannot change.
class PLATFORM_API CStatic : public CWnd {
 public:
  ~CStatic() override;
};
