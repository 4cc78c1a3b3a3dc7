#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/WindowBackend.h"

// A user's actions on an open dialog, played in order by a backend's modal loop. Texts are
// 8-bit characters, as the controls hold them.
enum class UserActionKind : BYTE {
  Type,    // the focus goes to the edit box, then each character is typed at the caret;
           // what IsTypedIntoEditBox refuses types nothing
  Paste,   // the focus goes to the edit box, then the text is pasted at the caret as one change
  Clear,   // the focus goes to the edit box, all its text is selected and deleted
  Select,  // the focus goes to the list, then the user picks the entry at position; a
           // position the list has no entry at stops the script
  Click,   // the user clicks the button, which takes the focus
  Key,     // a key pressed on the dialog
  Close,   // the window's close command
  Dump,    // the state is reported to the window observer
  // Steps of a script that a host writes from values rather than keys:
  SelectText,  // as Select, the entry whose text is text (letters of either case); a list
               // without one stops the script
  Expect,      // nothing is done; the script stops unless the control's text is text
  Stop,        // the script stops
};

struct UserAction {
  UserActionKind kind;
  UINT control = 0;
  std::string text;
  int position = 0;
  DialogKey key = DialogKey::Enter;

  bool operator==(const UserAction&) const = default;
};

// The part of a backend that carries out one action as the user would.
class GESNPX_API UserActionPerformer {
 public:
  virtual ~UserActionPerformer();
  // Every action but Dump; an action on a control the user cannot reach (disabled, hidden, of
  // another kind) does nothing.
  virtual void Perform(HWND window, const UserAction& action) = 0;
  virtual bool IsOpen(HWND window) const = 0;
};

// The position of the list's first entry whose text is text, A to Z matching a to z; -1 for none.
GESNPX_API int FindListEntry(const ListView& list, std::string_view text);

// Plays a script on an open dialog: its state is reported first, then each action runs while
// the dialog stays open; when the actions run out on an open dialog, or a step stops the
// script (reported to the window observer with the state then), the close command. Actions
// left when the dialog ends by itself are reported to the observer, unplayed.
GESNPX_API void PlayUserScript(WindowBackend& backend, HWND window,
                               std::span<const UserAction> script, UserActionPerformer& performer);
