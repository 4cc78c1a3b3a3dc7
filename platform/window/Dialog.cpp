/*
 * Runs a modal dialog from its template to its result. DoModal creates the window, binds the
 * dialog to it, calls OnInitDialog and stays in the backend's loop until EndDialog has set ended_
 * and result_; Close then undoes the bindings and destroys the window. UpdateData runs
 * DoDataExchange in either direction and counts it in exchanging_.
 */
#include "gesnpx/platform/window/Dialog.h"

#include "gesnpx/platform/base/Contained.h"

#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/DataExchange.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "window/Dispatcher.h"
#include "window/Installed.h"
#include "window/ProgramFocus.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Counts a data exchange for as long as it runs, however it ends.
class ExchangeScope {
 public:
  // A count, not a flag, so that an exchange started inside another does not end the outer one's
  // hold.
  explicit ExchangeScope(int& depth) noexcept : depth_(depth) { ++depth_; }
  ~ExchangeScope() { --depth_; }
  ExchangeScope(const ExchangeScope&) = delete;
  ExchangeScope& operator=(const ExchangeScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* /*parent*/) noexcept : templateId_(templateId) {}

CDialog::~CDialog() = default;

const AFX_MSGMAP* CDialog::GetMessageMap() const {
  static const AFX_MSGMAP_ENTRY kEntries[] = {
      OnButtonClicked(IDOK, &CDialog::OnOK),
      OnButtonClicked(IDCANCEL, &CDialog::OnCancel),
  };
  static const AFX_MSGMAP kMap{CWnd::GetMessageMap(), kEntries};
  return &kMap;
}

INT_PTR CDialog::DoModal() {
  WindowBackend* backend = CurrentWindowBackend();
  const DialogTemplate* dialog = AfxFindResource<DialogTemplate>(templateId_);
  if (!backend || !dialog || IsBound()) {
    return -1;
  }
  // Declared before closeAtEnd and so destroyed after it: the window is gone before the object it
  // reports to.
  DialogDispatcher dispatcher(*this);
  const HWND window =
      Contained(HWND{}, [&] { return backend->CreateDialogWindow(*dialog, dispatcher); });
  if (!window) {
    return -1;
  }
  Bind(*backend, window, 0);
  bound_.reserve(dialog->items.size());
  ended_ = false;
  // Stays the answer when the loop ends without EndDialog.
  result_ = -1;
  struct CloseAtEnd {
    CDialog& dialog;
    ~CloseAtEnd() { dialog.Close(); }
  } closeAtEnd{*this};

  // FALSE from OnInitDialog leaves the focus alone. It may also have called EndDialog, and then
  // the loop is not entered.
  if (OnInitDialog() && !ended_) {
    if (const UINT first = NextTabStop(*backend, window, 0)) {
      MoveFocus(*backend, window, first);
    }
  }
  if (!ended_) {
    Contained([&] { backend->RunModalLoop(window); });  // a loop that throws is over
  }
  return result_;
}

void CDialog::Close() noexcept {
  // Read before Unbind, as both are still needed to destroy the window.
  WindowBackend* backend = Backend();
  const HWND window = GetSafeHwnd();
  for (CWnd* control : bound_) {
    control->Unbind();
  }
  bound_.clear();
  temporary_.clear();
  Unbind();
  Contained([&] { backend->DestroyDialogWindow(window); });
  if (WindowObserver* observer = CurrentWindowObserver()) {
    Contained([&] { observer->DialogClosed(static_cast<long>(result_)); });
  }
}

BOOL CDialog::OnInitDialog() {
  // Lists are filled first, so the exchange finds their entries in place.
  ExecuteDialogInit();
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::ExecuteDialogInit() {
  const DialogInit* init = AfxFindResource<DialogInit>(templateId_);
  if (!init) {
    return;
  }
  for (const DialogListEntries& list : init->lists) {
    if (ListView* entries = Backend()->List(GetSafeHwnd(), list.control)) {
      for (std::string_view entry : list.entries) {
        entries->Insert(-1, entry);
      }
    }
  }
}

void CDialog::OnOK() {
  // A failed check keeps the dialog open.
  if (UpdateData(TRUE)) {
    EndDialog(IDOK);
  }
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange* /*exchange*/) {}

void CDialog::EndDialog(int result) {
  // The first result counts: after OnOK has ended the dialog, a further EndDialog(IDCANCEL)
  // changes nothing.
  if (!IsBound() || ended_) {
    return;
  }
  ended_ = true;
  result_ = result;
  Contained([&] { Backend()->EndModalLoop(GetSafeHwnd()); });
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (!IsBound()) {
    return FALSE;
  }
  CDataExchange exchange(*this, saveAndValidate);
  {
    const ExchangeScope scope(exchanging_);
    DoDataExchange(&exchange);
  }
  return exchange.Failed() ? FALSE : TRUE;
}

CWnd* CDialog::GetDlgItem(int control) {
  const auto number = static_cast<UINT>(control);
  // A control asked for twice gives the same object. It lives until Close clears temporary_, so
  // the pointer must not be kept longer.
  for (const std::unique_ptr<CWnd>& made : temporary_) {
    if (made->GetDlgCtrlID() == number) {
      return made.get();
    }
  }
  if (!IsBound() || number == 0 || !Backend()->Control(GetSafeHwnd(), number)) {
    return nullptr;
  }
  CWnd& made = *temporary_.emplace_back(std::make_unique<CWnd>());
  made.Bind(*Backend(), GetSafeHwnd(), number);
  return &made;
}

}  // namespace v1
}  // namespace gesnpx
