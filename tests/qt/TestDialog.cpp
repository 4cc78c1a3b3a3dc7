/*
 * Describes a small dialog as constant data, registers it as a resource and runs it on the Qt
 * backend while a test's function operates it. A Registration has to be alive when the dialog
 * starts, since TestDialog names its template only by number. From then on the message map routes
 * changes, clicks and help requests to the handlers, and UpdateData moves the boxes' contents into
 * the fields through DoDataExchange. RunDriven ties this together: it installs the backend, queues
 * the test's function and enters the modal loop that will call it.
 */
#include "qt/TestDialog.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <array>
#include <cctype>
#include <string_view>

#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/DataExchange.h"

namespace test_dialog {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kDefault = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
// A plain push button needs no style bit, as BS_PUSHBUTTON is zero; the same goes for SS_LEFT in
// kLeft.
constexpr DWORD kPush = kChild | WS_TABSTOP;
constexpr DWORD kLeft = kChild | WS_GROUP;
constexpr DWORD kRight = kChild | WS_GROUP | SS_RIGHT;
// Spelled out instead of built on kChild, which would bring in WS_VISIBLE.
constexpr DWORD kHiddenLabel = WS_CHILD | WS_DISABLED | WS_GROUP;
constexpr DWORD kFrame = kChild | BS_GROUPBOX;

// Template order is also the order of the Tab key. The list's ID has to be qualified, because a
// bare kList means the style constant above.
constexpr std::array kItems{
    DialogItem{test_dialog::kList, ControlKind::ComboBox, "", {50, 12, 60, 40}, kList},
    DialogItem{kLimited, ControlKind::Edit, "", {50, 30, 60, 12}, kEdit},
    DialogItem{kFree, ControlKind::Edit, "", {50, 46, 60, 14}, kEdit},
    DialogItem{kNumber, ControlKind::Edit, "", {50, 64, 30, 12}, kEdit},
    DialogItem{kOk, ControlKind::Button, "OK", {10, 90, 40, 14}, kDefault},
    DialogItem{kOther, ControlKind::Button, "Other", {56, 90, 40, 14}, kPush},
    DialogItem{kOff, ControlKind::Button, "Off", {102, 90, 40, 14}, kPush | WS_DISABLED},
    DialogItem{kCancel, ControlKind::Button, "Cancel", {148, 90, 40, 14}, kPush},
    DialogItem{IDC_STATIC, ControlKind::Static, "List", {10, 14, 36, 8}, kLeft},
    DialogItem{IDC_STATIC, ControlKind::Static, "Limited to eight", {8, 30, 38, 18}, kRight},
    DialogItem{kHidden, ControlKind::Static, "Hidden", {120, 30, 40, 8}, kHiddenLabel},
    DialogItem{IDC_STATIC, ControlKind::Button, "Frame", {4, 2, 190, 82}, kFrame},
};

constexpr std::string_view kEntries[] = {"One", "Two", "Three"};
constexpr DialogListEntries kLists[] = {{test_dialog::kList, kEntries}};

constexpr DialogTemplate kDialog{kTemplate,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                 0,
                                 "Test dialog",
                                 "MS Sans Serif",
                                 8,
                                 196,
                                 110,
                                 kItems};
constexpr DialogInit kInit{kTemplate, kLists};
// Both entries carry the same number and differ in the type they point to: one is the layout, the
// other the list's entries.
constexpr std::array kResources{Resource{kTemplate, &kDialog}, Resource{kTemplate, &kInit}};

}  // namespace

const DialogTemplate& Template() {
  return kDialog;
}

Registration::Registration() {
  // In MFC's scheme, the CDynLinkLibrary object enters itself in the module list and
  // AfxTermExtensionModule deletes it, which is why no pointer is kept.
  AfxInitExtensionModule(module_, nullptr, kResources);
  new CDynLinkLibrary(module_);
}

Registration::~Registration() {
  AfxTermExtensionModule(module_);
}

// Each check directly follows the exchange of its own box, as MFC requires, so that a failure puts
// the focus on the right one. limited comes first and is therefore current even when number is out
// of bounds.
void TestDialog::DoDataExchange(CDataExchange* exchange) {
  DDX_Control(exchange, kLimited, limitedEdit_);
  DDX_Text(exchange, kLimited, limited);
  DDV_MaxChars(exchange, limited, 8);
  DDX_Text(exchange, kFree, free);
  DDX_Text(exchange, kNumber, number);
  DDV_MinMaxInt(exchange, number, 1, 99);
}

const AFX_MSGMAP* TestDialog::GetMessageMap() const {
  // Both tables are static because the caller keeps using the returned pointer. Messages that
  // aren't listed go on to CDialog's map.
  static const AFX_MSGMAP_ENTRY kEntries[] = {
      OnEditChange(kLimited, &TestDialog::OnChangeLimited),
      OnButtonClicked(kOther, &TestDialog::OnOther),
      OnHelpRequest(&TestDialog::OnHelp),
  };
  static const AFX_MSGMAP kMap{CDialog::GetMessageMap(), kEntries};
  return &kMap;
}

// As the settings dialog's default-ID check: the deletion changes the text again, inside.
void TestDialog::OnChangeLimited() {
  UpdateData(TRUE);
  // The empty test ends the nested call after Clear. The cast is needed because isdigit is
  // undefined for negative values.
  if (limited.IsEmpty() || !std::isdigit(static_cast<unsigned char>(limited.View().front()))) {
    return;
  }
  AfxMessageBox(kLetterMessage, MB_ICONINFORMATION);
  limitedEdit_.SetFocus();
  // The end is exclusive, so seven characters go. "1ABC" is emptied at once; "12345678" leaves
  // "8", and the nested call shows the message again and clears that too.
  limitedEdit_.SetSel(0, 7);
  limitedEdit_.SendMessage(EM_SCROLLCARET);
  limitedEdit_.Clear();
}

void TestDialog::OnOther() {
  AfxMessageBox(kOtherMessage, MB_ICONEXCLAMATION);
}

BOOL TestDialog::OnHelp(HELPINFO* /*info*/) {
  WinHelpA(GetSafeHwnd(), kHelpFile, HELP_CONTEXT, kHelpContext);
  return TRUE;
}

INT_PTR RunDriven(QtBackend& backend, CDialog& dialog, const std::function<void(HWND)>& drive) {
  const ScopedWindowBackend installed(backend);
  // The timer fires only once DoModal runs its event loop, by which time the window exists.
  // Capturing by reference works because DoModal blocks until the dialog ends.
  QTimer::singleShot(0, [&] {
    const HWND window = dialog.GetSafeHwnd();
    if (!QTest::qWaitForWindowExposed(&backend.DialogWidget(window))) {
      ADD_FAILURE() << "the dialog never came on screen";
    } else {
      drive(window);
    }
    // If drive has already closed the dialog, its result must stand and not be replaced by -2.
    // Otherwise this keeps DoModal from waiting forever, also when the window never appeared.
    if (dialog.GetSafeHwnd() && backend.IsOpen(window)) {
      dialog.EndDialog(-2);
    }
  });
  return dialog.DoModal();
}

}  // namespace test_dialog
