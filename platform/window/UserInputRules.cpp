#include "window/UserInputRules.h"

#include <algorithm>
#include <iterator>

#include "gesnpx/platform/window/ControlRules.h"
#include "gesnpx/platform/window/TypedCharacters.h"
#include "window/ListEntries.h"

namespace gesnpx {
inline namespace v1 {

std::string_view PastedLine(std::string_view pasted) noexcept {
  return pasted.substr(0, pasted.find_first_of("\r\n"));
}

std::string WithoutUntypedCharacters(std::string_view text) {
  std::string held;
  std::ranges::copy_if(text, std::back_inserter(held), IsTypedIntoEditBox);
  return held;
}

std::string PastedIntoEditBox(std::string_view pasted) {
  return WithoutUntypedCharacters(PastedLine(pasted));
}

std::size_t FirstUntypedCharacter(std::string_view text) noexcept {
  const auto untyped = std::ranges::find_if_not(text, IsTypedIntoEditBox);
  return untyped == text.end() ? std::string_view::npos
                               : static_cast<std::size_t>(untyped - text.begin());
}

namespace {

// Whether the user can act on the control as the action's kind needs; the control then takes
// the focus. None that takes no input or is of another kind can be.
bool Reach(WindowBackend& backend, HWND window, UINT control, ControlKind kind) {
  const ControlView* view = backend.Control(window, control);
  if (!view || view->Item().kind != kind || !TakesInput(*view)) {
    return false;
  }
  backend.SetFocus(window, control);
  return true;
}

// Each key goes where the focus is by then: a handler may have moved it.
void TypeText(WindowBackend& backend, HWND window, std::string_view text, UserInput& input) {
  for (const char character : text) {
    const UINT focus = backend.Focus(window);
    const ControlView* focused = backend.Control(window, focus);
    if (!input.IsOpen(window) || !focused || focused->Item().kind != ControlKind::Edit) {
      return;
    }
    if (IsTypedIntoEditBox(character)) {
      input.TypeCharacter(window, focus, character);
    }
  }
}

// Where a key is pressed: on the control with the focus, or on the dialog when none that can
// take it has the focus.
UINT KeyTarget(WindowBackend& backend, HWND window) {
  const UINT focus = backend.Focus(window);
  const ControlView* focused = backend.Control(window, focus);
  return focused && TakesInput(*focused) ? focus : 0;
}

}  // namespace

void CarryOut(WindowBackend& backend, HWND window, const UserAction& action, UserInput& input) {
  const UINT control = action.control;
  switch (action.kind) {
    case UserActionKind::Type:
      if (Reach(backend, window, control, ControlKind::Edit)) {
        TypeText(backend, window, action.text, input);
      }
      break;
    case UserActionKind::Paste:
      if (Reach(backend, window, control, ControlKind::Edit)) {
        input.Paste(window, control, action.text);
      }
      break;
    case UserActionKind::Clear:
      if (Reach(backend, window, control, ControlKind::Edit)) {
        input.Clear(window, control);
      }
      break;
    case UserActionKind::Select:
      if (Reach(backend, window, control, ControlKind::ComboBox)) {
        input.Pick(window, control, action.position);
      }
      break;
    case UserActionKind::SelectText:
      if (Reach(backend, window, control, ControlKind::ComboBox)) {
        input.Pick(window, control, FindListEntry(*backend.List(window, control), action.text));
      }
      break;
    case UserActionKind::Click:
      if (Reach(backend, window, control, ControlKind::Button)) {
        input.Click(window, control);
      }
      break;
    case UserActionKind::Key:
      input.PressKey(window, KeyTarget(backend, window), action.key);
      break;
    case UserActionKind::Close:
      input.Close(window);
      break;
    case UserActionKind::Dump:
    case UserActionKind::Expect:
    case UserActionKind::Stop:
    case UserActionKind::StopUnchanged:
      break;
  }
}

}  // namespace v1
}  // namespace gesnpx
