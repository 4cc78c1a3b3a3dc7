#pragma once

#include <functional>

#include "gesnpx/platform/controls/Edit.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/qt/QtBackend.h"
#include "gesnpx/platform/window/Dialog.h"

// A small dialog over a template of its own, with what the settings dialog relies on: a list
// with entries from the template, a box limited to 8 characters whose handler changes it, a
// number box with bounds, a right-aligned label, a hidden one, a frame, a default button,
// another button that shows a message, a disabled one, and help on F1.
namespace test_dialog {

inline constexpr UINT kTemplate = 9100;
inline constexpr UINT kList = 9101;
inline constexpr UINT kLimited = 9102;  // 8 characters; a digit first is refused
inline constexpr UINT kFree = 9103;
inline constexpr UINT kHidden = 9104;
inline constexpr UINT kNumber = 9105;  // 1 to 99
inline constexpr UINT kOther = 9106;   // shows kOtherMessage
inline constexpr UINT kOff = 9107;     // disabled
inline constexpr UINT kOk = 1;
inline constexpr UINT kCancel = 2;

inline constexpr const char* kOtherMessage = "Other was pressed";
inline constexpr const char* kLetterMessage = "A letter first";
inline constexpr const char* kHelpFile = "/nowhere/test.hlp";
inline constexpr DWORD_PTR kHelpContext = 0x42;

const DialogTemplate& Template();

// Registers the template with the resource search for the life of the object.
class Registration {
 public:
  Registration();
  ~Registration();
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  AFX_EXTENSION_MODULE module_;
};

class TestDialog : public CDialog {
 public:
  TestDialog() noexcept : CDialog(kTemplate) {}

  CString limited;
  CString free;
  int number = 5;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  void OnChangeLimited();
  void OnOther();
  BOOL OnHelp(HELPINFO* info);

  CEdit limitedEdit_;
};

// Runs the dialog on the Qt backend with no script and calls drive with its window once it is
// on screen; a dialog still open afterwards is ended with -2. Answers DoModal's result.
INT_PTR RunDriven(QtBackend& backend, CDialog& dialog, const std::function<void(HWND)>& drive);

}  // namespace test_dialog
