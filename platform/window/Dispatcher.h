#pragma once

#include "gesnpx/platform/window/Dialog.h"
#include "gesnpx/platform/window/WindowBackend.h"

// Carries a backend's reports to the dialog's message table, with the rules every backend
// shares: change notifications held back while a data exchange runs, Enter pressing the
// default button unless the focus is on another button, Esc and the close command as the
// cancel command, F1 as the help request, Tab to the next control that takes it.
class DialogDispatcher : public DialogEvents {
 public:
  explicit DialogDispatcher(CDialog& dialog) noexcept : dialog_(dialog) {}

  void TextChanged(UINT control) override;
  void ButtonClicked(UINT control) override;
  void KeyPressed(DialogKey key) override;
  void CloseRequested() override;

 private:
  void Command(UINT code, UINT id);
  void Help();
  bool Listening() const noexcept;

  CDialog& dialog_;
};

// The first control after the one given (0: from the top) that Tab stops at, in template
// order and round again; 0 when none takes the focus.
UINT NextTabStop(WindowBackend& backend, HWND window, UINT from);
