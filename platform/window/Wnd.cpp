/*
 * Links a CWnd to one control of an open dialog and turns its calls into calls on the window
 * backend. Bind sets the backend, window, control number and both views together, and Unbind
 * clears them together, so the other methods need only test the view. SendMessage looks the
 * message up in a table of handlers.
 */
#include "gesnpx/platform/window/Wnd.h"

#include <array>

#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/window/Messages.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "window/Installed.h"
#include "window/ProgramFocus.h"

namespace gesnpx {
inline namespace v1 {

namespace {

struct MessageHandler {
  UINT message;
  // Both pointers are null for an unbound object, and list may be null for a bound one, so each
  // handler tests the one it uses.
  LRESULT (*handle)(ControlView* view, ListView* list, WPARAM wParam, LPARAM lParam);
};

// What each message does to the control it is sent to.
constexpr std::array<MessageHandler, 6> kMessageHandlers{{
    {EM_SETSEL,
     [](ControlView* view, ListView*, WPARAM wParam, LPARAM lParam) -> LRESULT {
       if (view) {
         view->SetSelection(static_cast<int>(wParam), static_cast<int>(lParam));
       }
       return 0;
     }},
    {EM_SCROLLCARET,
     [](ControlView* view, ListView*, WPARAM, LPARAM) -> LRESULT {
       if (view) {
         view->ScrollCaretIntoView();
       }
       return 1;
     }},
    {EM_LIMITTEXT,
     [](ControlView* view, ListView*, WPARAM wParam, LPARAM) -> LRESULT {
       if (view) {
         // A limit of 0 asks for the default limit, not for a box that takes nothing.
         view->SetTextLimit(wParam == 0 ? kDefaultTextLimit : static_cast<int>(wParam));
       }
       return 0;
     }},
    {WM_CLEAR,
     [](ControlView* view, ListView*, WPARAM, LPARAM) -> LRESULT {
       if (view) {
         view->ClearSelection();
       }
       return 0;
     }},
    {CB_GETCURSEL,
     [](ControlView*, ListView* list, WPARAM, LPARAM) -> LRESULT {
       return list ? list->Selection() : CB_ERR;
     }},
    {CB_SETCURSEL,
     [](ControlView*, ListView* list, WPARAM wParam, LPARAM) -> LRESULT {
       // A -1 passed as wParam becomes a huge unsigned number; the cast makes it -1 again.
       return list ? list->Select(static_cast<int>(wParam)) : CB_ERR;
     }},
}};

}  // namespace

CWnd::~CWnd() = default;

// The end of the chain of maps: no base and no entries, so a search that gets here finds nothing.
const AFX_MSGMAP* CWnd::GetMessageMap() const {
  static constexpr AFX_MSGMAP kNoEntries{nullptr, {}};
  return &kNoEntries;
}

ControlView* CWnd::View() const {
  return view_;
}

ListView* CWnd::Entries() const {
  return list_;
}

void CWnd::Bind(WindowBackend& backend, HWND window, UINT control) {
  // Asked first, so that a backend that throws leaves the object unbound.
  ControlView* view = control != 0 ? backend.Control(window, control) : nullptr;
  // Control number 0 stores the backend and window but leaves both views null.
  ListView* list = control != 0 ? backend.List(window, control) : nullptr;
  backend_ = &backend;
  window_ = window;
  control_ = control;
  view_ = view;
  list_ = list;
}

void CWnd::Unbind() noexcept {
  backend_ = nullptr;
  window_ = nullptr;
  control_ = 0;
  view_ = nullptr;
  list_ = nullptr;
}

void CWnd::SetWindowText(LPCSTR text) {
  if (ControlView* view = View()) {
    view->SetText(text ? text : "");
  }
}

int CWnd::GetWindowText(CString& text) const {
  const ControlView* view = View();
  // Without a view the caller's string is emptied, not left as it was, and the length is 0.
  text = view ? CString(std::string_view(view->Text())) : CString();
  return text.GetLength();
}

void CWnd::SetFocus() {
  // A view is set only together with the backend, so backend_ is not null here.
  if (View()) {
    MoveFocus(*backend_, window_, control_);
  }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  for (const MessageHandler& handler : kMessageHandlers) {
    if (handler.message == message) {
      return handler.handle(View(), Entries(), wParam, lParam);
    }
  }
  // A message that is not in the table is ignored and gives 0.
  return 0;
}

// The observer hears of the move once the backend has made it. Scripted user actions set the focus
// on the backend directly and so are not reported here.
void MoveFocus(WindowBackend& backend, HWND window, UINT control) {
  backend.SetFocus(window, control);
  if (WindowObserver* observer = CurrentWindowObserver()) {
    Contained([&] { observer->FocusMoved(control); });
  }
}

}  // namespace v1
}  // namespace gesnpx
