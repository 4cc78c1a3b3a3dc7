#pragma once

#include "gesnpx/platform/window/WindowBackend.h"
#include "gesnpx/platform/window/WindowObserver.h"

namespace gesnpx {
inline namespace v1 {

// What the host installed, as the platform's own code asks for it; not offered to hosts.
// The backend every dialog is created on; nullptr until the host installs one, and then a
// dialog cannot be shown. [ui-thread]: the thread that installed it, which the calls of the
// module that open a dialog make sure of first (OnUserInterfaceThread).
WindowBackend* CurrentWindowBackend() noexcept;

// The installed observer, nullptr for none. [ui-thread]
WindowObserver* CurrentWindowObserver() noexcept;

}  // namespace v1
}  // namespace gesnpx
