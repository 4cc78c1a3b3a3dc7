#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/string/CString.h"

namespace gesnpx {
inline namespace v1 {

class CDialog;
class CWnd;
class ControlView;

// One data exchange between a dialog's members and its controls. Its steps stop at the
// first that fails: the failing step has shown its message, the failing box has the focus
// with all its text selected, and every later step does nothing.
class GESNPX_API CDataExchange {
 public:
  CDataExchange(CDialog& dialog, gesnpx::BOOL saveAndValidate) noexcept
      : dialog_(dialog), saveAndValidate_(saveAndValidate) {}

  // TRUE: from the controls to the members, with validation; FALSE: to the controls.
  gesnpx::BOOL SaveAndValidate() const noexcept { return saveAndValidate_; }
  CDialog& Dialog() const noexcept { return dialog_; }
  bool Failed() const noexcept { return failed_; }

  // Makes control the edit box that the next validation applies to, and answers it; nullptr
  // when the dialog has no such control.
  ControlView* PrepareEditCtrl(int control);
  ControlView* LastEditCtrl() const noexcept { return lastView_; }

  // Shows a validation message and ends the exchange at the last edit box.
  void Fail(LPCSTR message);

 private:
  CDialog& dialog_;
  gesnpx::BOOL saveAndValidate_;
  int lastControl_ = 0;
  ControlView* lastView_ = nullptr;
  bool failed_ = false;
};

// Binds object to the control at the first exchange to the controls; later calls change
// nothing.
GESNPX_API void DDX_Control(CDataExchange* exchange, int control, CWnd& object);
// The whole text of an edit box.
GESNPX_API void DDX_Text(CDataExchange* exchange, int control, CString& value);
// A decimal integer: shown with a minus sign when negative; read with an optional sign and
// optional blanks around it, anything else failing the step and leaving value as it was.
GESNPX_API void DDX_Text(CDataExchange* exchange, int control, int& value);
// To the controls: the last edit box takes at most count characters. From them: a longer
// text fails.
GESNPX_API void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);
// From the controls: a value outside [minimum, maximum] fails.
GESNPX_API void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum);

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
