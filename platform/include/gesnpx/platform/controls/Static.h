#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/Wnd.h"

namespace gesnpx {
inline namespace v1 {

// A text of a dialog that the user cannot change.
class GESNPX_API CStatic : public CWnd {
 public:
  ~CStatic() override;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
