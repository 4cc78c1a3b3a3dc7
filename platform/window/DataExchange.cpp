/*
 * Moves values between a dialog's controls and its variables, and checks them on the way back.
 * SaveAndValidate gives the direction, and the steps run in the order they are called. A text step
 * goes through PrepareEditCtrl, which notes its box; a later check uses that box for a text limit,
 * or for the focus when it calls Fail. After a failure the remaining steps return without doing
 * anything.
 */
#include "gesnpx/platform/window/DataExchange.h"

#include <charconv>
#include <string>
#include <string_view>

#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/Dialog.h"
#include "gesnpx/platform/window/Messages.h"
#include "window/ProgramFocus.h"
#include "window/ValidationMessages.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr std::string_view kBlanks = " \t";

// A decimal integer with an optional sign and optional blanks before and after it.
bool ParseInteger(std::string_view text, int& value) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return false;
  }
  text = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
  if (text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is removed first; without this test "+-5"
    // would pass as -5.
    if (text.empty() || text.front() == '-') {
      return false;
    }
  }
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Refuses an int overflow and leftovers such as the x of "12x"; value then keeps its old
  // content.
  if (error != std::errc() || end != text.data() + text.size()) {
    return false;
  }
  value = number;
  return true;
}

// The edit box of a text step, which later validations apply to; nullptr once the exchange
// failed or when the dialog has no such box.
ControlView* TextStep(CDataExchange* exchange, int control) {
  return exchange->Failed() ? nullptr : exchange->PrepareEditCtrl(control);
}

}  // namespace

ControlView* CDataExchange::PrepareEditCtrl(int control) {
  lastControl_ = control;
  // Cleared first, so that a failure after a missing box is not shown at an earlier one.
  lastView_ = nullptr;
  if (WindowBackend* backend = dialog_.Backend(); backend && control > 0) {
    lastView_ = backend->Control(dialog_.GetSafeHwnd(), static_cast<UINT>(control));
  }
  return lastView_;
}

void CDataExchange::Fail(LPCSTR message) {
  const HWND window = dialog_.GetSafeHwnd();
  const bool onBox = lastView_ && dialog_.IsBound();
  // The message is about the box that failed, which a backend may keep in view.
  if (onBox) {
    dialog_.Backend()->SetMessageSubject(window, static_cast<UINT>(lastControl_));
  }
  AfxMessageBox(message, MB_ICONEXCLAMATION, 0);
  failed_ = true;
  // The dialog may have been unbound while the message was up, so it is asked again before its
  // backend and box are used.
  if (onBox && dialog_.IsBound()) {
    dialog_.Backend()->SetMessageSubject(window, 0);
    MoveFocus(*dialog_.Backend(), window, static_cast<UINT>(lastControl_));
    lastView_->SetSelection(0, -1);
  }
}

void DDX_Control(CDataExchange* exchange, int control, CWnd& object) {
  CDialog& dialog = exchange->Dialog();
  // An object bound by an earlier exchange stays as it is, since exchanges can run repeatedly;
  // CDialog::Close unbinds those listed in bound_.
  if (exchange->Failed() || object.IsBound() || !dialog.IsBound()) {
    return;
  }
  object.Bind(*dialog.Backend(), dialog.GetSafeHwnd(), static_cast<UINT>(control));
  if (object.View()) {
    dialog.bound_.push_back(&object);
  } else {
    object.Unbind();  // the dialog has no such control
  }
}

void DDX_Text(CDataExchange* exchange, int control, CString& value) {
  ControlView* box = TextStep(exchange, control);
  if (!box) {
    return;
  }
  if (exchange->SaveAndValidate()) {
    value = CString(std::string_view(box->Text()));
  } else {
    box->SetText(value.View());
  }
}

void DDX_Text(CDataExchange* exchange, int control, int& value) {
  ControlView* box = TextStep(exchange, control);
  if (!box) {
    return;
  }
  if (!exchange->SaveAndValidate()) {
    box->SetText(std::to_string(value));
    return;
  }
  if (!ParseInteger(box->Text(), value)) {
    exchange->Fail(kIntegerExpected);
  }
}

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
  if (exchange->Failed()) {
    return;
  }
  if (!exchange->SaveAndValidate()) {
    if (ControlView* box = exchange->LastEditCtrl()) {
      box->SetTextLimit(count == 0 ? kDefaultTextLimit : count);
    }
    return;
  }
  // After a DDX_Text the value is already stored, so a refused one stays in the variable.
  if (value.GetLength() > count) {
    exchange->Fail(TooManyCharacters(count).c_str());
  }
}

void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum) {
  if (exchange->Failed() || !exchange->SaveAndValidate()) {
    return;
  }
  // Both bounds are allowed values.
  if (value < minimum || value > maximum) {
    exchange->Fail(IntegerOutOfRange(minimum, maximum).c_str());
  }
}

}  // namespace v1
}  // namespace gesnpx
