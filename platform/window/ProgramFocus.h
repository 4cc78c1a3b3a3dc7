#pragma once

#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// Moves the focus of an open dialog's window to a control on behalf of the program, and tells
// the window observer.
void MoveFocus(WindowBackend& backend, HWND window, UINT control);

}  // namespace v1
}  // namespace gesnpx
