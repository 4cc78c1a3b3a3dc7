#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// A user's actions on an open dialog, played in order by a backend's modal loop. Texts are
// 8-bit characters, as the controls hold them.
enum class UserActionKind : BYTE {
  Type,    // the focus goes to the edit box, then each character is typed at the caret of
           // the box with the focus by then (a handler may move it; typing stops where it is
           // on no edit box); what IsTypedIntoEditBox refuses types nothing
  Paste,   // the focus goes to the edit box, then the text is pasted at the caret as one change
  Clear,   // the focus goes to the edit box, all its text is selected and deleted
  Select,  // the focus goes to the list, then the user picks the entry at position; a
           // position the list has no entry at stops the script
  Click,   // the user clicks the button, which takes the focus
  Key,     // a key pressed on the control with the focus, or on the dialog when that control
           // is disabled or hidden or there is none
  Close,   // the window's close command
  Dump,    // the state is reported to the window observer
  // Steps of a script that a host writes from values rather than keys:
  SelectText,     // as Select, the entry whose text is text (letters of either case); a list
                  // without one stops the script
  Expect,         // nothing is done; the script stops unless the control's text is text
  Stop,           // the script stops
  StopUnchanged,  // nothing is done; the script stops when every control shows what it showed
                  // as the script began (text, entries, selection, enabled, visible)
};

// Why a script stopped before its end.
enum class ScriptStop : BYTE {
  Step,           // a step that stops it: Stop, an Expect whose control shows another text,
                  // StopUnchanged with every control as it began
  NoEntry,        // a Select or SelectText that the list has no entry for
  NoSuchControl,  // the action names a control that the dialog does not have
};

// An aggregate whose every member has its default, so that UserAction{kind, control} names
// the rest under strict warnings too; gesnpx/platform/window/UserActions.h builds each kind.
struct UserAction {
  UserActionKind kind = UserActionKind::Stop;
  UINT control = 0;
  std::string text{};
  int position = 0;
  DialogKey key = DialogKey::Enter;

  bool operator==(const UserAction&) const = default;
};

// The part of a backend that gives its toolkit a user's input. The script player decides every
// rule of an action (which control it reaches, where the focus is, where a key goes, which
// characters are typed, which entry a pick means) and gives the focus first; a backend only
// carries out the input it is told, and its toolkit reports what that did through
// DialogEvents, as for a person's input.
class GESNPX_API UserInput {
 public:
  virtual ~UserInput();
  virtual bool IsOpen(HWND window) const = 0;

  // Called before each action that the player carries out, with how many actions of the script
  // come before it (the script's length for the close command it adds at the end).
  virtual void Playing(HWND /*window*/, std::size_t /*played*/) {}

  // A character that IsTypedIntoEditBox takes, typed at the caret of the edit box.
  virtual void TypeCharacter(HWND window, UINT box, char character) = 0;
  // A text pasted at the caret of the edit box, as one change.
  virtual void Paste(HWND window, UINT box, std::string_view text) = 0;
  // All of the box's text selected and deleted.
  virtual void Clear(HWND window, UINT box) = 0;
  // The entry at a position that the list has, picked.
  virtual void Pick(HWND window, UINT list, int position) = 0;
  virtual void Click(HWND window, UINT button) = 0;
  // A key pressed on the control (0: on the dialog itself).
  virtual void PressKey(HWND window, UINT control, DialogKey key) = 0;
  // The window's close command, as its close button gives it.
  virtual void Close(HWND window) = 0;
};

// Plays a script on an open dialog: its state is reported first, then each action runs while
// the dialog stays open; when the actions run out on an open dialog, or the script stops
// (reported to the window observer with the reason and the state then), the close command. An
// action naming a control that the dialog does not have stops the script. Actions left when
// the dialog ends by itself are reported to the observer, unplayed. An action on a control the
// user cannot reach (disabled, hidden, of another kind, a frame) does nothing.
GESNPX_API void PlayUserScript(WindowBackend& backend, HWND window,
                               std::span<const UserAction> script, UserInput& input);

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
