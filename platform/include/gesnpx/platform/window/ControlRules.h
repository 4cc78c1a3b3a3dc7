#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/DialogTemplate.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// The rules of a dialog's controls that the window model decides and every backend shows as
// they are: a backend asks here instead of keeping a rule of its own.

// Whether the user can act on a control: it is enabled and shown, and no frame. Tab stops at,
// a key goes to and a user's action reaches only such a control.
GESNPX_API bool TakesInput(const ControlView& control);

// The push button that Enter presses and that shows as the default one: the push button that
// has the focus while it has it, else the template's default button (IDOK where it marks none).
GESNPX_API UINT DefaultButton(const DialogTemplate& dialog, const ControlView* focused);

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
