#include "gesnpx/platform/window/WindowBackend.h"

namespace {

WindowBackend* installed = nullptr;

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
  return previous;
}
