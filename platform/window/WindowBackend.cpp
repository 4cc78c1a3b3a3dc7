#include "gesnpx/platform/window/WindowBackend.h"
#include "window/Installed.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace gesnpx {
inline namespace v1 {

namespace {

// Constant-initialized, so a host may install before any module is loaded, even before main.
constinit WindowBackend* installed = nullptr;
constinit pthread_t installingThread{};

}  // namespace

DialogEvents::~DialogEvents() = default;
ControlView::~ControlView() = default;
ListView::~ListView() = default;
WindowBackend::~WindowBackend() = default;

WindowBackend* CurrentWindowBackend() noexcept {
#if GESNPX_DEBUG_CHECKS
  // A dialog on another thread would run its toolkit's widgets off the toolkit's own thread.
  if (installed && !pthread_equal(pthread_self(), installingThread)) {
    std::fputs(
        "gesnpx: a dialog was opened on another thread than the one that installed the "
        "window backend; every host-facing call belongs on the user-interface thread\n",
        stderr);
    std::abort();
  }
#endif
  return installed;
}

WindowBackend* InstallWindowBackend(WindowBackend* backend) noexcept {
  WindowBackend* previous = installed;
  installed = backend;
  installingThread = pthread_self();
  return previous;
}

}  // namespace v1
}  // namespace gesnpx
