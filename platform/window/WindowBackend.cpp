#include "gesnpx/platform/window/WindowBackend.h"

#include <pthread.h>

#include <atomic>
#include <string>

#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "window/Installed.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Constant-initialized, so a host may install before any module is loaded, even before main.
constinit WindowBackend* installed = nullptr;
// The user-interface thread: the one that installed the backend; none (0) without a backend.
// Read by any thread that makes a call, so atomic, and nothing else depends on it: relaxed.
constinit std::atomic<pthread_t> userInterfaceThread{};

void RefuseOffUserInterfaceThread(const char* call) {
  const std::string text = std::string(call) +
                           " was refused: it was called on another thread than the "
                           "user-interface thread, the one that installed the window backend";
  AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace

DialogEvents::~DialogEvents() = default;
ControlView::~ControlView() = default;
ListView::~ListView() = default;
WindowBackend::~WindowBackend() = default;

WindowBackend* CurrentWindowBackend() noexcept {
  return installed;
}

WindowBackend* InstallWindowBackend(WindowBackend* backend) noexcept {
  WindowBackend* previous = installed;
  installed = backend;
  userInterfaceThread.store(backend ? pthread_self() : pthread_t{}, std::memory_order_relaxed);
  return previous;
}

bool OnUserInterfaceThread(const char* call) noexcept {
  const pthread_t thread = userInterfaceThread.load(std::memory_order_relaxed);
  if (thread == pthread_t{} || pthread_equal(thread, pthread_self())) [[likely]] {
    return true;
  }
  Contained([&] { RefuseOffUserInterfaceThread(call); });
  return false;
}

}  // namespace v1
}  // namespace gesnpx
