/*
 * Plays a list of user actions on an open dialog and closes the dialog at the end if it is still
 * open. Before each action the player asks whether the dialog is open and whether the script must
 * stop there; only then does CarryOut turn the action into input, which may run handlers that
 * change or close the dialog. The state read at the start is kept for the whole run, as a later
 * step may compare against it. The window observer, if one is installed, is told of states, stops
 * and actions left over.
 */
#include "gesnpx/platform/window/UserScript.h"

#include <algorithm>
#include <array>
#include <optional>

#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "window/Installed.h"
#include "window/ListEntries.h"
#include "window/StateReport.h"
#include "window/UserInputRules.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Changes the 26 ASCII capitals only, whatever the locale; digits, signs and bytes above 127 stay
// as they are.
char Lower(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                              : character;
}

// The focus is held in DialogState, outside the controls, so moving it alone does not count as a
// change.
bool ShowsTheSame(const ControlState& now, const ControlState& before) {
  return now.id == before.id && now.text == before.text && now.items == before.items &&
         now.selection == before.selection && now.enabled == before.enabled &&
         now.visible == before.visible;
}

// The kinds of action that name a control.
constexpr std::array kNamingAControl{UserActionKind::Type,  UserActionKind::Paste,
                                     UserActionKind::Clear, UserActionKind::Select,
                                     UserActionKind::Click, UserActionKind::SelectText,
                                     UserActionKind::Expect};

// Why the script stops at this step, or nothing when it goes on; opening is the state as the
// script began.
std::optional<ScriptStop> StopsAt(WindowBackend& backend, HWND window, const UserAction& action,
                                  const DialogState& opening) {
  // This test comes first because the Expect case below uses the control without testing for null.
  if (std::ranges::find(kNamingAControl, action.kind) != kNamingAControl.end() &&
      !backend.Control(window, action.control)) {
    return ScriptStop::NoSuchControl;
  }
  bool goesOn = true;
  ScriptStop reason = ScriptStop::Step;
  switch (action.kind) {
    case UserActionKind::Select: {
      // A control that exists but has no list stops with NoEntry too. With three entries,
      // positions 0 to 2 go on and 3 stops.
      const ListView* list = backend.List(window, action.control);
      goesOn = list && action.position >= 0 && action.position < list->Count();
      reason = ScriptStop::NoEntry;
      break;
    }
    case UserActionKind::SelectText: {
      const ListView* list = backend.List(window, action.control);
      goesOn = list && FindListEntry(*list, action.text) >= 0;
      reason = ScriptStop::NoEntry;
      break;
    }
    case UserActionKind::Expect:
      // Unlike the search for a list entry, this comparison tells capitals from small letters. A
      // difference stops with the reason set above, Step.
      goesOn = backend.Control(window, action.control)->Text() == action.text;
      break;
    case UserActionKind::Stop:
      goesOn = false;
      break;
    case UserActionKind::StopUnchanged:
      goesOn = !std::ranges::equal(ReadDialogState(backend, window).controls, opening.controls,
                                   ShowsTheSame);
      break;
    default:
      break;
  }
  return goesOn ? std::nullopt : std::optional(reason);
}

void ReportStop(WindowBackend& backend, HWND window, std::size_t action, ScriptStop reason) {
  if (WindowObserver* observer = CurrentWindowObserver()) {
    DialogState state = ReadDialogState(backend, window);
    Contained([&] { observer->ScriptStopped(action, reason, state); });
  }
}

// The first action from index on that a user would have done on the closed dialog; a step that
// only stops the script is none.
void ReportOutlived(std::span<const UserAction> script, std::size_t index) {
  // The position is counted from the start of the script, not from index: with Stop at 4 and Click
  // at 5, a call with index 4 reports 5. If only Stop steps are left, nothing is reported.
  const auto left =
      std::find_if(script.begin() + static_cast<std::ptrdiff_t>(index), script.end(),
                   [](const UserAction& action) { return action.kind != UserActionKind::Stop; });
  WindowObserver* observer = CurrentWindowObserver();
  if (left != script.end() && observer) {
    const auto action = static_cast<std::size_t>(left - script.begin());
    Contained([&] { observer->ActionsOutlived(action); });
  }
}

}  // namespace

UserInput::~UserInput() = default;

int FindListEntry(const ListView& list, std::string_view text) {
  // Entries are compared whole, so "96" does not find "9600"; of two equal entries the first wins.
  for (int index = 0; index < list.Count(); ++index) {
    const std::string entry = list.EntryText(index);
    if (std::ranges::equal(entry, text, {}, Lower, Lower)) {
      return index;
    }
  }
  return -1;
}

void PlayUserScript(WindowBackend& backend, HWND window, std::span<const UserAction> script,
                    UserInput& input) {
  ReportDialogState(backend, window);
  const DialogState opening = ReadDialogState(backend, window);
  for (std::size_t index = 0; index < script.size(); ++index) {
    const UserAction& action = script[index];
    // Asked again at each step, since the action before may have closed the dialog, and the checks
    // below read its controls.
    if (!input.IsOpen(window)) {
      ReportOutlived(script, index);
      return;
    }
    if (const std::optional<ScriptStop> stop = StopsAt(backend, window, action, opening)) {
      ReportStop(backend, window, index, *stop);
      // Leaves only the loop, so a stopped script still closes the dialog below.
      break;
    }
    if (action.kind == UserActionKind::Dump) {
      ReportDialogState(backend, window);
    } else if (action.kind != UserActionKind::Expect &&
               action.kind != UserActionKind::StopUnchanged) {
      input.Playing(window, index);
      CarryOut(backend, window, action, input);
    }
  }
  if (input.IsOpen(window)) {
    // One past the last index, so this closing cannot be taken for an action of the script.
    input.Playing(window, script.size());
    input.Close(window);
  }
}

}  // namespace v1
}  // namespace gesnpx
