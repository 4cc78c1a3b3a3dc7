/*
 * Turns what a window backend reports about a dialog into calls of the handlers in that dialog's
 * message map. Clicks, text changes, Enter, Esc and close requests all end in one command lookup,
 * while F1 has its own help lookup and Tab only moves the focus through the backend. Reports that
 * arrive while the dialog is unbound or already ended are dropped, so a late event reaches no
 * handler.
 */
#include "window/Dispatcher.h"

#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/ControlRules.h"
#include "gesnpx/platform/window/Messages.h"
#include "window/MessageLookup.h"

namespace gesnpx {
inline namespace v1 {

bool TakesInput(const ControlView& control) {
  return control.Enabled() && control.Visible() && !control.Item().IsGroupBox();
}

// A focused push button wins over the template's default; otherwise the first default button in
// template order counts. IDOK is returned even if the template holds no such button.
UINT DefaultButton(const DialogTemplate& dialog, const ControlView* focused) {
  if (focused && focused->Item().IsPushButton()) {
    return focused->Item().id;
  }
  for (const DialogItem& item : dialog.items) {
    if (item.IsPushButton() && item.Is(BS_DEFPUSHBUTTON)) {
      return item.id;
    }
  }
  return IDOK;
}

UINT NextTabStop(WindowBackend& backend, HWND window, UINT from, TabDirection direction) {
  const auto& items = backend.TemplateOf(window).items;
  const std::size_t count = items.size();
  // From the top forwards, from the bottom backwards, when no control has the focus.
  std::size_t start = direction == TabDirection::Forward ? 0 : count - 1;
  for (std::size_t index = 0; index < count; ++index) {
    if (from != 0 && items[index].id == from) {
      // Adding count before subtracting keeps the unsigned index from wrapping below zero. With
      // five items and the focus on index 2, backwards starts at 6, and the first step gives (6 +
      // 5 - 0) % 5 = 1. The last step comes back to index 2, so a lone tab stop yields itself.
      start = direction == TabDirection::Forward ? index + 1 : index + count - 1;
    }
  }
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t at = direction == TabDirection::Forward ? start + step : start + count - step;
    const DialogItem& item = items[at % count];
    const ControlView* view = backend.Control(window, item.id);
    if (item.Is(WS_TABSTOP) && view && TakesInput(*view)) {
      return item.id;
    }
  }
  return 0;
}

bool DialogDispatcher::Listening() const noexcept {
  return dialog_.IsBound() && !dialog_.ended_;
}

void DialogDispatcher::TextChanged(UINT control) {
  if (dialog_.exchanging_ == 0) {
    Command(EN_CHANGE, control);
  }
}

void DialogDispatcher::ButtonClicked(UINT control) {
  Command(BN_CLICKED, control);
}

void DialogDispatcher::KeyPressed(DialogKey key) {
  if (!Listening()) {
    return;
  }
  WindowBackend& backend = *dialog_.Backend();
  const HWND window = dialog_.GetSafeHwnd();
  switch (key) {
    case DialogKey::Enter:
      Command(BN_CLICKED, DefaultButton(backend.TemplateOf(window),
                                        backend.Control(window, backend.Focus(window))));
      break;
    case DialogKey::Escape:
      Command(BN_CLICKED, IDCANCEL);
      break;
    case DialogKey::F1:
      // Help does not check Listening itself; it relies on the check above before it uses the
      // backend.
      Help();
      break;
    case DialogKey::Tab:
    case DialogKey::ShiftTab:
      MoveByTab(backend, window,
                key == DialogKey::Tab ? TabDirection::Forward : TabDirection::Backward);
      break;
  }
}

// The user's own move: the window observer is not told. An edit box that Tab moves into has
// its whole text selected, so that what the user types replaces it.
void DialogDispatcher::MoveByTab(WindowBackend& backend, HWND window, TabDirection direction) {
  const UINT next = NextTabStop(backend, window, backend.Focus(window), direction);
  if (next == 0) {
    return;
  }
  backend.SetFocus(window, next);
  // The view needs no null check, as NextTabStop returns a nonzero id only after Control gave a
  // view for it.
  if (ControlView* view = backend.Control(window, next); view->Item().kind == ControlKind::Edit) {
    view->SetSelection(0, -1);
  }
}

void DialogDispatcher::CloseRequested() {
  Command(BN_CLICKED, IDCANCEL);
}

void DialogDispatcher::Command(UINT code, UINT id) {
  if (!Listening()) {
    return;
  }
  // A command without an entry in the map is silently ignored, Esc and close included.
  if (const AFX_MSGMAP_ENTRY* entry =
          FindMessageEntry(dialog_.GetMessageMap(), WM_COMMAND, code, id)) {
    CWnd& window = dialog_;
    (window.*entry->command)();
  }
}

void DialogDispatcher::Help() {
  if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(dialog_.GetMessageMap(), WM_HELP, 0, 0)) {
    HELPINFO info{dialog_.Backend()->Focus(dialog_.GetSafeHwnd())};
    CWnd& window = dialog_;
    (window.*entry->help)(&info);
  }
}

}  // namespace v1
}  // namespace gesnpx
