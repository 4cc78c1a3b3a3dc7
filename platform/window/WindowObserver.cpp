/*
 * Keeps the one installed window observer and builds the dialog states handed to it.
 * CurrentWindowObserver returns null until one is installed, so its callers test for that.
 * ReadDialogState walks the dialog's template and asks the backend for the present values of each
 * control.
 */
#include "gesnpx/platform/window/WindowObserver.h"

#include "gesnpx/platform/base/Contained.h"
#include "window/Installed.h"
#include "window/StateReport.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constinit WindowObserver* installed = nullptr;

}  // namespace

WindowObserver::~WindowObserver() = default;

void WindowObserver::ScriptStopped(std::size_t /*action*/, ScriptStop /*reason*/,
                                   const DialogState& /*state*/) {}

void WindowObserver::ActionsOutlived(std::size_t /*action*/) {}

WindowObserver* SetWindowObserver(WindowObserver* observer) noexcept {
  // Returned so that the caller can put the earlier observer back; installing null removes the
  // observer.
  WindowObserver* previous = installed;
  installed = observer;
  return previous;
}

WindowObserver* CurrentWindowObserver() noexcept {
  return installed;
}

DialogState ReadDialogState(WindowBackend& backend, HWND window) {
  DialogState state{backend.Focus(window), {}};
  for (const DialogItem& item : backend.TemplateOf(window).items) {
    const ControlView* view = backend.Control(window, item.id);
    // Labels may share IDC_STATIC, so it identifies no single control. The controls that remain
    // keep the template's order.
    if (item.id == IDC_STATIC || !view) {
      continue;
    }
    // The selection stays -1 for a control without a list.
    ControlState control{item.id, item.kind,       view->Text(),   {},
                         -1,      view->Enabled(), view->Visible()};
    if (const ListView* list = backend.List(window, item.id)) {
      for (int index = 0; index < list->Count(); ++index) {
        control.items.push_back(list->EntryText(index));
      }
      control.selection = list->Selection();
    }
    state.controls.push_back(std::move(control));
  }
  return state;
}

void ReportDialogState(WindowBackend& backend, HWND window) {
  if (installed) {
    DialogState state = ReadDialogState(backend, window);
    Contained([&] { installed->StateReported(state); });
  }
}

}  // namespace v1
}  // namespace gesnpx
