#include "gesnpx/platform/window/UserScript.h"

#include "gesnpx/platform/window/WindowObserver.h"

UserActionPerformer::~UserActionPerformer() = default;

void PlayUserScript(WindowBackend& backend, HWND window, std::span<const UserAction> script,
                    UserActionPerformer& performer) {
  ReportDialogState(backend, window);
  for (const UserAction& action : script) {
    if (!performer.IsOpen(window)) {
      return;
    }
    if (action.kind == UserActionKind::Dump) {
      ReportDialogState(backend, window);
    } else {
      performer.Perform(window, action);
    }
  }
  if (performer.IsOpen(window)) {
    performer.Perform(window, UserAction{UserActionKind::Close, 0, {}, 0, DialogKey::Enter});
  }
}
