#pragma once

#include "gesnpx/platform/window/Dialog.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// Carries a backend's reports to the dialog's message table, with the rules every backend
// shares: change notifications held back while a data exchange runs, Enter pressing the
// default button unless the focus is on another button, Esc and the close command as the
// cancel command, F1 as the help request, Tab and Shift+Tab to the next and the previous control
// that takes it, an edit box's text selected.
enum class TabDirection { Forward, Backward };

class DialogDispatcher : public DialogEvents {
 public:
  explicit DialogDispatcher(CDialog& dialog) noexcept : dialog_(dialog) {}

  void TextChanged(UINT control) override;
  void ButtonClicked(UINT control) override;
  void KeyPressed(DialogKey key) override;
  void CloseRequested() override;

 private:
  void MoveByTab(WindowBackend& backend, HWND window, TabDirection direction);
  void Command(UINT code, UINT id);
  void Help();
  bool Listening() const noexcept;

  CDialog& dialog_;
};

// The first control after the one given (before it backwards; 0: from the top, or from the
// bottom backwards) that Tab stops at, in template order and round again; 0 when none takes
// the focus.
UINT NextTabStop(WindowBackend& backend, HWND window, UINT from,
                 TabDirection direction = TabDirection::Forward);

}  // namespace v1
}  // namespace gesnpx
