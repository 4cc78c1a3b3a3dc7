#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/string/CString.h"
#include "gesnpx/platform/window/MessageMap.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// A window of the framework: a dialog, or one control of a dialog once a data exchange or
// GetDlgItem bound it. Before it is bound (and after its dialog closed) it refers to no
// window, and every operation on it does nothing.
class GESNPX_API CWnd {
 public:
  CWnd() noexcept = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  HWND GetSafeHwnd() const noexcept { return window_; }
  // The control number; 0 for a dialog and for an object bound to nothing.
  UINT GetDlgCtrlID() const noexcept { return control_; }
  bool IsBound() const noexcept { return window_ != nullptr; }

  void SetWindowText(LPCSTR text);
  int GetWindowText(CString& text) const;
  // Gives the control the focus; the window observer hears of it.
  void SetFocus();

  // The messages of edit boxes and drop-down lists (EM_SETSEL, EM_SCROLLCARET, EM_LIMITTEXT,
  // WM_CLEAR, CB_GETCURSEL, CB_SETCURSEL); 0 for any other.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The control as its backend holds it, nullptr while unbound.
  ControlView* View() const;
  // The entries of a drop-down list; nullptr for other windows.
  virtual ListView* Entries() const;

  WindowBackend* Backend() const noexcept { return backend_; }

 private:
  friend class CDataExchange;
  friend class CDialog;
  friend GESNPX_API void DDX_Control(class CDataExchange* exchange, int control, CWnd& object);

  GESNPX_INTERNAL void Bind(WindowBackend& backend, HWND window, UINT control);
  GESNPX_INTERNAL void Unbind() noexcept;

  WindowBackend* backend_ = nullptr;
  HWND window_ = nullptr;
  UINT control_ = 0;
  ControlView* view_ = nullptr;  // asked once, when bound
  ListView* list_ = nullptr;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
