#include "gesnpx/platform/window/DataExchange.h"

#include <charconv>
#include <string>
#include <string_view>

#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/Dialog.h"
#include "window/ValidationMessages.h"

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
    if (text.empty() || text.front() == '-') {
      return false;
    }
  }
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) {
    return false;
  }
  value = number;
  return true;
}

// The edit box of a text step, which later validations apply to; nullptr once the exchange
// failed or when the dialog has no such box.
CWnd* TextStep(CDataExchange* exchange, int control) {
  if (exchange->Failed()) {
    return nullptr;
  }
  exchange->PrepareEditCtrl(control);
  return exchange->Dialog().GetDlgItem(control);
}

}  // namespace

void CDataExchange::Fail(LPCSTR message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION, 0);
  failed_ = true;
  if (CWnd* box = dialog_.GetDlgItem(lastControl_)) {
    box->SetFocus();
    box->SendMessage(EM_SETSEL, 0, -1);
  }
}

void DDX_Control(CDataExchange* exchange, int control, CWnd& object) {
  CDialog& dialog = exchange->Dialog();
  if (exchange->Failed() || object.IsBound() || !dialog.IsBound()) {
    return;
  }
  WindowBackend& backend = *dialog.Backend();
  const auto number = static_cast<UINT>(control);
  if (backend.Control(dialog.GetSafeHwnd(), number)) {
    object.Bind(backend, dialog.GetSafeHwnd(), number);
    dialog.bound_.push_back(&object);
  }
}

void DDX_Text(CDataExchange* exchange, int control, CString& value) {
  CWnd* box = TextStep(exchange, control);
  if (!box) {
    return;
  }
  if (exchange->SaveAndValidate()) {
    box->GetWindowText(value);
  } else {
    box->SetWindowText(value);
  }
}

void DDX_Text(CDataExchange* exchange, int control, int& value) {
  CWnd* box = TextStep(exchange, control);
  if (!box) {
    return;
  }
  if (!exchange->SaveAndValidate()) {
    box->SetWindowText(std::to_string(value).c_str());
    return;
  }
  CString text;
  box->GetWindowText(text);
  if (!ParseInteger(text.View(), value)) {
    exchange->Fail(kIntegerExpected);
  }
}

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
  if (exchange->Failed()) {
    return;
  }
  if (!exchange->SaveAndValidate()) {
    if (CWnd* box = exchange->Dialog().GetDlgItem(exchange->LastControl())) {
      box->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count));
    }
    return;
  }
  if (value.GetLength() > count) {
    exchange->Fail(TooManyCharacters(count).c_str());
  }
}

void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum) {
  if (exchange->Failed() || !exchange->SaveAndValidate()) {
    return;
  }
  if (value < minimum || value > maximum) {
    exchange->Fail(IntegerOutOfRange(minimum, maximum).c_str());
  }
}
