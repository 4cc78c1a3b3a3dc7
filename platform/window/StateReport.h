#pragma once

#include "gesnpx/platform/window/WindowBackend.h"
#include "gesnpx/platform/window/WindowObserver.h"

namespace gesnpx {
inline namespace v1 {

// The state of an open dialog, read through its backend.
DialogState ReadDialogState(WindowBackend& backend, HWND window);

// Hands the state of an open dialog to the observer.
void ReportDialogState(WindowBackend& backend, HWND window);

}  // namespace v1
}  // namespace gesnpx
