#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/ScopedInstall.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/DialogTemplate.h"

namespace gesnpx {
inline namespace v1 {

// The toolkit under the window model. A backend creates a dialog's window from its template,
// holds the state of its controls and runs its modal loop; everything the dialog does goes
// through this interface, so that the dialog and the framework never name a toolkit. Texts
// cross it as 8-bit characters (Latin-1, the character set of the files the dialogs edit).

// A dialog's window as its backend knows it; only the backend looks inside.
struct WindowHandle;
using HWND = WindowHandle*;

// The keys a dialog reacts to itself, on every backend alike.
enum class DialogKey : BYTE {
  Enter,
  Escape,
  F1,
  Tab,
  ShiftTab,  // the last: kDialogKeyCount counts to it
};

// How many dialog keys there are; every table of them is checked against it.
inline constexpr std::size_t kDialogKeyCount = static_cast<std::size_t>(DialogKey::ShiftTab) + 1;

// Where a backend reports what happens in a dialog's window. Every report arrives while the
// change it tells of is done, so a handler that changes a control is called again inside.
class GESNPX_API DialogEvents {
 public:
  virtual ~DialogEvents();
  virtual void TextChanged(UINT control) = 0;    // an edit box's text changed, whoever changed it
  virtual void ButtonClicked(UINT control) = 0;  // a push button was pressed
  virtual void KeyPressed(DialogKey key) = 0;    // a dialog key on the dialog
  virtual void CloseRequested() = 0;             // the window's close command
};

// One control of a dialog's window. Edit operations do nothing on other controls; positions
// count characters from 0.
class GESNPX_API ControlView {
 public:
  virtual ~ControlView();

  // The template item the control was made from.
  virtual const DialogItem& Item() const = 0;
  virtual std::string Text() const = 0;
  // Replaces the whole text (no limit applies) and leaves the caret at its end.
  virtual void SetText(std::string_view text) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;

  // The most characters the user can give the box.
  virtual int TextLimit() const = 0;
  virtual void SetTextLimit(int limit) = 0;
  // The selected characters [first, second); both equal the caret when nothing is selected.
  virtual std::pair<int, int> Selection() const = 0;
  // Selects from start to end, the caret at end; -1 as end selects to the end of the text, -1
  // as start selects nothing. Positions beyond the text stop at its end.
  virtual void SetSelection(int start, int end) = 0;
  virtual void ScrollCaretIntoView() = 0;
  // Deletes the selected characters; the text changes only when something was selected.
  virtual void ClearSelection() = 0;
};

// The entries of a drop-down list, each with a text and a number, and at most one selected.
// Answers follow the list messages: positions, counts, or CB_ERR.
class GESNPX_API ListView {
 public:
  virtual ~ListView();

  // Inserts before index (-1: at the end) and answers the new entry's position.
  virtual int Insert(int index, std::string_view text) = 0;
  // Removes one entry and answers how many remain.
  virtual int Delete(int index) = 0;
  virtual void Reset() = 0;
  virtual int Count() const = 0;
  // The text of an entry; empty for a position that holds none.
  virtual std::string EntryText(int index) const = 0;
  virtual int SetData(int index, DWORD_PTR data) = 0;
  virtual DWORD_PTR Data(int index) const = 0;
  // Selects an entry (an invalid position: none) and answers it.
  virtual int Select(int index) = 0;
  virtual int Selection() const = 0;
};

class GESNPX_API WindowBackend {
 public:
  virtual ~WindowBackend();

  // Creates the window and every item of the template, hidden until the modal loop runs; the
  // events go to events. nullptr when the window cannot be made.
  virtual HWND CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) = 0;
  virtual void DestroyDialogWindow(HWND window) = 0;
  // Shows the window and runs until EndModalLoop; returns at once after an earlier end.
  virtual void RunModalLoop(HWND window) = 0;
  virtual void EndModalLoop(HWND window) = 0;

  virtual const DialogTemplate& TemplateOf(HWND window) const = 0;
  // A control of the window, nullptr for a number it has none of. What Control and List
  // answer stays valid until the window is destroyed.
  virtual ControlView* Control(HWND window, UINT control) = 0;
  // The entries of a drop-down list, nullptr when the control is none.
  virtual ListView* List(HWND window, UINT control) = 0;

  // The control with the focus, 0 for none.
  virtual UINT Focus(HWND window) const = 0;
  virtual void SetFocus(HWND window, UINT control) = 0;

  // The control that the message boxes opening from now on are about, 0 for none: a backend
  // that places its boxes on screen keeps that control in view.
  virtual void SetMessageSubject(HWND /*window*/, UINT /*control*/) {}
};

// Installs a backend and returns the one it replaces. [ui-thread], before or after any module
// is loaded; the backend is called on this thread only. The thread that installs a backend is
// the user-interface thread from then on, until the backend is removed (nullptr installed).
GESNPX_API WindowBackend* InstallWindowBackend(WindowBackend* backend) noexcept;

// Whether the calling thread may make the [ui-thread] call named: true on the user-interface
// thread, and on any while no backend is installed; on another thread the call is refused,
// with one line to the message presenter and false. Costs one compare on the right thread.
GESNPX_API bool OnUserInterfaceThread(const char* call) noexcept;

using ScopedWindowBackend = ScopedInstall<WindowBackend, &InstallWindowBackend>;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
