#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <memory>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/Wnd.h"

namespace gesnpx {
inline namespace v1 {

class CDataExchange;
class DialogDispatcher;

// A modal dialog made from a template of the registered resources, found by its number.
class GESNPX_API CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) noexcept;
  ~CDialog() override;

  // Creates the window on the installed backend, runs OnInitDialog and the modal loop, and
  // answers the result given to EndDialog; -1 when there is no template, no backend or no
  // window.
  virtual INT_PTR DoModal();
  // Adds the template's list entries and transfers the members to the controls. TRUE lets the
  // system give the focus to the first control in Tab order.
  virtual gesnpx::BOOL OnInitDialog();

  // Ends the modal loop once the running handler returns; DoModal then answers result.
  void EndDialog(int result);
  // Runs DoDataExchange from the controls (TRUE) or to them (FALSE); FALSE when a step failed.
  // The controls' change notifications do not reach the handlers meanwhile.
  gesnpx::BOOL UpdateData(gesnpx::BOOL saveAndValidate = TRUE);
  // The control of that number, as a window object that lives until the dialog closes.
  CWnd* GetDlgItem(int control);

 protected:
  // Ends with IDOK when the transfer from the controls succeeds.
  virtual void OnOK();
  // Ends with IDCANCEL; the Esc key and the close command come here through the table.
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* exchange);
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  friend class DialogDispatcher;
  friend GESNPX_API void DDX_Control(CDataExchange* exchange, int control, CWnd& object);

  GESNPX_INTERNAL void ExecuteDialogInit();
  GESNPX_INTERNAL void Close() noexcept;

  UINT templateId_;
  bool ended_ = false;
  INT_PTR result_ = -1;
  int exchanging_ = 0;
  std::vector<CWnd*> bound_;                      // members bound by the data exchange
  std::vector<std::unique_ptr<CWnd>> temporary_;  // made by GetDlgItem, a few at most
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
