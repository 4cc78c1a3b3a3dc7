/*
 * Runs modal dialogs on a headless backend with scripted user actions and checks the boxes,
 * members and results that follow. The fixture registers the dialog template, and Run installs the
 * backend, a message presenter and an observer for one DoModal. Script steps reach the form's
 * handlers through its message map, while the recorders and the form's own fields keep what
 * happened. A script that runs out before the dialog has closed ends it with IDCANCEL.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gesnpx/platform/controls/Edit.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/DataExchange.h"
#include "gesnpx/platform/window/Dialog.h"
#include "gesnpx/platform/window/UserActions.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "support/MessageRecorder.h"
#include "support/WindowRecorder.h"

namespace {

constexpr UINT kTemplate = 500;
constexpr UINT kName = 501;
constexpr UINT kCount = 502;
constexpr UINT kApply = 510;
constexpr UINT kOther = 511;

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// The name box comes first and is the one expected to get the initial focus. BS_DEFPUSHBUTTON
// makes Apply the button that Enter presses while no button has the focus.
constexpr std::array<DialogItem, 4> kItems{{
    {kName, ControlKind::Edit, "", {4, 4, 60, 12}, kEditStyle},
    {kCount, ControlKind::Edit, "", {4, 20, 60, 12}, kEditStyle},
    {kApply,
     ControlKind::Button,
     "Apply",
     {4, 40, 40, 14},
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {kOther, ControlKind::Button, "Other", {50, 40, 40, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
}};
constexpr DialogTemplate kDialog{kTemplate, 0, 0, "Test", "Sans", 8, 100, 60, kItems};
constexpr std::array kResources{Resource{kTemplate, &kDialog}};

// A small form: a name of at most 4 characters and a count from 1 to 9. A change of the name
// outside an exchange is counted; Apply ends with 42 after a good transfer.
class FormDialog : public CDialog {
 public:
  explicit FormDialog(UINT templateId = kTemplate) : CDialog(templateId) {}

  CString name = "ab";
  int count = 3;
  std::vector<std::string> changes;  // the name box's text at each change handled
  CEdit nameBox;

 protected:
  const AFX_MSGMAP* GetMessageMap() const override {
    // The tables are static because the caller receives a pointer to them after this method
    // returns.
    static const AFX_MSGMAP_ENTRY kEntries[] = {
        OnEditChange(kName, &FormDialog::OnNameChange),
        OnButtonClicked(kApply, &FormDialog::OnApply),
    };
    static const AFX_MSGMAP kMap{CDialog::GetMessageMap(), kEntries};
    return &kMap;
  }
  // Serves both directions: members to boxes when the dialog opens, boxes to members for
  // UpdateData(TRUE). Each check directly follows the transfer of its own value, so a failure puts
  // the focus in the right box and skips the steps after it.
  void DoDataExchange(CDataExchange* exchange) override {
    DDX_Control(exchange, kName, nameBox);
    DDX_Text(exchange, kName, name);
    DDV_MaxChars(exchange, name, 4);
    DDX_Text(exchange, kCount, count);
    DDV_MinMaxInt(exchange, count, 1, 9);
  }

 private:
  void OnNameChange() {
    CString text;
    nameBox.GetWindowText(text);
    // Recorded before the removal below, because Clear calls this handler again: a lone "x" gives
    // "x" and then, from the nested call, "".
    changes.emplace_back(text.View());
    // A leading 'x' is removed, which changes the text again, inside this handler.
    if (text.View().starts_with("x")) {
      nameBox.SetSel(0, 1);
      nameBox.Clear();
    }
  }
  void OnApply() {
    // A failed transfer leaves the dialog open, so the user can correct the value.
    if (UpdateData(TRUE)) {
      EndDialog(42);
    }
  }
};

// Writes a count into its box through GetDlgItem once the dialog is open.
class LookupDialog : public FormDialog {
 public:
  bool sameObjectTwice = false;
  // Starts as a non-null marker that is never dereferenced, so a null afterwards proves that the
  // lookup ran and found nothing.
  CWnd* unknown = reinterpret_cast<CWnd*>(1);

 protected:
  BOOL OnInitDialog() override {
    // The base call fills the boxes from the members, so it has to come first; otherwise the 3 in
    // count would replace the "7" written below.
    FormDialog::OnInitDialog();
    CWnd* box = GetDlgItem(static_cast<int>(kCount));
    sameObjectTwice = box && box == GetDlgItem(static_cast<int>(kCount));
    unknown = GetDlgItem(999);
    if (box) {
      box->SetWindowText("7");
    }
    return TRUE;
  }
};

class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxInitExtensionModule(registration, nullptr, kResources));
    // Makes the resources of the record above findable. The pointer is not kept, as TearDown ends
    // the registration through the record.
    new CDynLinkLibrary(registration);
  }
  void TearDown() override { AfxTermExtensionModule(registration); }

  INT_PTR Run(FormDialog& dialog, std::vector<UserAction> script) {
    backend.SetScript(std::move(script));
    // These three are uninstalled when Run returns, so a later DoModal outside Run finds no
    // backend.
    const ScopedWindowBackend installed(backend);
    const ScopedMessagePresenter presenter(messages);
    const ScopedWindowObserver watching(observer);
    return dialog.DoModal();
  }
  std::string Text(UINT control) const {
    for (const ControlState& state : observer.states.back().controls) {
      if (state.id == control) {
        return state.text;
      }
    }
    return "<none>";
  }

  AFX_EXTENSION_MODULE registration;
  HeadlessBackend backend;
  MessageRecorder messages;
  WindowRecorder observer;
};

TEST_F(DialogTest, TheExchangeFillsTheBoxesWithoutChangeNotifications) {
  FormDialog dialog;
  EXPECT_EQ(Run(dialog, {}), IDCANCEL) << "the script ran out: the close command";
  EXPECT_EQ(Text(kName), "ab");
  EXPECT_EQ(Text(kCount), "3");
  EXPECT_TRUE(dialog.changes.empty());
  EXPECT_EQ(observer.focusMoves, std::vector<UINT>{kName});
  EXPECT_EQ(observer.results, std::vector<long>{IDCANCEL});
  EXPECT_FALSE(dialog.nameBox.IsBound()) << "unbound once the dialog closed";
  EXPECT_EQ(backend.OpenWindows(), 0u);
}

TEST_F(DialogTest, ChangesReachTheHandlerAndItsOwnDeletionComesBackNested) {
  FormDialog dialog;
  Run(dialog, {Paste(kName, "x"), Dump()});
  EXPECT_EQ(dialog.changes, std::vector<std::string>{"abx"})
      << "pasted at the caret, which a transfer leaves at the end";
  dialog.changes.clear();
  // The first run ended without a transfer back, so name is still "ab" and the box opens with it.
  // Clearing records "", the x records "x" and a nested "", and a to d record four more texts
  // before the limit of 4 refuses e.
  Run(dialog, {ClearBox(kName), Type(kName, "xabcde"), Dump()});
  EXPECT_EQ(dialog.changes, (std::vector<std::string>{"", "x", "", "a", "ab", "abc", "abcd"}))
      << "the x removed inside its own change; the key after the fourth refused";
  EXPECT_EQ(Text(kName), "abcd");
}

TEST_F(DialogTest, TheFirstFailingStepStopsTheExchange) {
  FormDialog dialog;
  // The text 12 is a valid number and reaches count, but fails the range 1 to 9. UpdateData then
  // returns false, Apply does not end the dialog, and the script runs out.
  const INT_PTR result = Run(dialog, {ClearBox(kCount), Type(kCount, "12"), Click(kApply), Dump()});
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0], (ShownMessage{"Enter a whole number from 1 to 9.", 0x30, 0}));
  EXPECT_EQ(observer.states.back().focus, kCount);
  EXPECT_EQ(dialog.count, 12) << "the out-of-range value stays in the member";
}

TEST_F(DialogTest, EnterPressesTheFocusedButtonOrElseTheDefaultOne) {
  FormDialog dialog;
  EXPECT_EQ(Run(dialog, {Press(DialogKey::Enter)}), 42);
  // The click moves the focus to Other, so Enter presses that button instead of Apply.
  EXPECT_EQ(Run(dialog, {Click(kOther), Press(DialogKey::Enter)}), IDCANCEL)
      << "Other has no handler; the script then ran out";
  EXPECT_EQ(Run(dialog, {Press(DialogKey::Escape)}), IDCANCEL);
}

TEST_F(DialogTest, GetDlgItemGivesOneObjectPerControlOfTheOpenDialog) {
  LookupDialog dialog;
  EXPECT_EQ(Run(dialog, {Click(kApply)}), 42);
  EXPECT_TRUE(dialog.sameObjectTwice);
  EXPECT_EQ(dialog.unknown, nullptr) << "no such control";
  EXPECT_EQ(dialog.count, 7) << "the text it wrote was transferred";
}

TEST_F(DialogTest, WithoutATemplateOrABackendThereIsNoDialog) {
  FormDialog unknown(kTemplate + 1);
  // A backend is installed for this call, so the unregistered template number alone causes the -1.
  EXPECT_EQ(Run(unknown, {}), -1);
  FormDialog dialog;
  EXPECT_EQ(dialog.DoModal(), -1) << "no backend installed";
  EXPECT_TRUE(observer.results.empty());
  EXPECT_EQ(dialog.GetDlgItem(kName), nullptr) << "no window";
}

}  // namespace
