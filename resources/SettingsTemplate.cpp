#include "resources/SettingsTemplate.h"

#include <array>
#include <string_view>

#include "resources/ControlIds.h"

namespace {

// The styles of the template's items.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP;
constexpr DWORD kRightLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT;
constexpr DWORD kHiddenLabel = WS_CHILD | WS_DISABLED | WS_GROUP;
constexpr DWORD kGroupBox = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;

static_assert(kList == 0x50210003 && kEdit == 0x50810080 && kDefaultButton == 0x50010001 &&
              kButton == 0x50010000 && kLabel == 0x50020000 && kRightLabel == 0x50020002 &&
              kHiddenLabel == 0x48020000 && kGroupBox == 0x50000007);

using enum ControlKind;

// In the order of creation, which is also the Tab order.
constexpr std::array<DialogItem, 52> kItems{{
    {IDC_BAUD_LIST, ComboBox, "", {59, 28, 49, 64}, kList},
    {IDC_PARITY_LIST, ComboBox, "", {59, 46, 49, 52}, kList},
    {IDC_STOP_BITS_LIST, ComboBox, "", {59, 64, 49, 36}, kList},
    {IDC_TIMEOUT_EDIT, Edit, "", {182, 33, 43, 12}, kEdit},
    {IDC_POLL_EDIT, Edit, "", {182, 57, 43, 12}, kEdit},
    {IDC_DEFAULT_ID_EDIT, Edit, "", {33, 98, 70, 14}, kEdit},
    {kIdBoxControls[0], Edit, "", {34, 134, 70, 14}, kEdit},
    {kIdBoxControls[1], Edit, "", {34, 149, 70, 14}, kEdit},
    {kIdBoxControls[2], Edit, "", {34, 164, 70, 14}, kEdit},
    {kIdBoxControls[3], Edit, "", {34, 179, 70, 14}, kEdit},
    {kIdBoxControls[4], Edit, "", {34, 194, 70, 14}, kEdit},
    {kIdBoxControls[5], Edit, "", {34, 209, 70, 14}, kEdit},
    {kIdBoxControls[6], Edit, "", {34, 224, 70, 14}, kEdit},
    {kIdBoxControls[7], Edit, "", {34, 239, 70, 14}, kEdit},
    {kIdBoxControls[8], Edit, "", {148, 134, 70, 14}, kEdit},
    {kIdBoxControls[9], Edit, "", {148, 149, 70, 14}, kEdit},
    {kIdBoxControls[10], Edit, "", {148, 164, 70, 14}, kEdit},
    {kIdBoxControls[11], Edit, "", {148, 179, 70, 14}, kEdit},
    {kIdBoxControls[12], Edit, "", {148, 194, 70, 14}, kEdit},
    {kIdBoxControls[13], Edit, "", {148, 209, 70, 14}, kEdit},
    {kIdBoxControls[14], Edit, "", {148, 224, 70, 14}, kEdit},
    {kIdBoxControls[15], Edit, "", {148, 239, 70, 14}, kEdit},
    {IDC_OK_BUTTON, Button, "Ok", {27, 266, 50, 14}, kDefaultButton},
    {IDC_CANCEL_BUTTON, Button, "Cancel", {98, 266, 50, 14}, kButton},
    {IDC_HELP_BUTTON, Button, "Help", {169, 266, 50, 14}, kButton},
    {IDC_STATIC, Static, "Baud Rate", {19, 30, 35, 8}, kLabel},
    {IDC_STATIC, Static, "Parity", {36, 49, 18, 8}, kLabel},
    {IDC_STATIC, Static, "Stop Bits", {25, 67, 29, 8}, kLabel},
    {IDC_STATIC,
     Static,
     "Timeout Time ( 1-255 ) tenths of a second.",
     {108, 31, 71, 18},
     kRightLabel},
    {IDC_STATIC, Static, "Poll Time ( 0-255 ) tenths of a second.", {116, 55, 63, 18}, kRightLabel},
    {IDC_STATIC, Static, "Default SNP-X ID string", {167, 274, 75, 8}, kHiddenLabel},
    {IDC_STATIC, Static, "1", {23, 137, 8, 8}, kLabel},
    {IDC_STATIC, Static, "2", {23, 152, 8, 8}, kLabel},
    {IDC_STATIC, Static, "3", {23, 167, 8, 8}, kLabel},
    {IDC_STATIC, Static, "4", {23, 182, 8, 8}, kLabel},
    {IDC_STATIC, Static, "5", {23, 197, 8, 8}, kLabel},
    {IDC_STATIC, Static, "6", {23, 212, 8, 8}, kLabel},
    {IDC_STATIC, Static, "7", {23, 227, 8, 8}, kLabel},
    {IDC_STATIC, Static, "8", {23, 242, 8, 8}, kLabel},
    {IDC_STATIC, Static, "9", {137, 137, 8, 8}, kLabel},
    {IDC_STATIC, Static, "10", {135, 152, 8, 8}, kLabel},
    {IDC_STATIC, Static, "11", {135, 167, 8, 8}, kLabel},
    {IDC_STATIC, Static, "12", {135, 182, 8, 8}, kLabel},
    {IDC_STATIC, Static, "13", {135, 197, 8, 8}, kLabel},
    {IDC_STATIC, Static, "14", {135, 212, 8, 8}, kLabel},
    {IDC_STATIC, Static, "15", {135, 227, 8, 8}, kLabel},
    {IDC_STATIC, Static, "16", {135, 242, 8, 8}, kLabel},
    {IDC_EDITOR_VERSION_LABEL, Static, "PLC Editor Version:", {17, 5, 62, 8}, kLabel},
    {IDC_VERSION_FIELD, Static, "A.1", {83, 5, 12, 8}, kLabel},
    {IDC_STATIC, Button, "SNP-X ID Strings", {13, 120, 219, 141}, kGroupBox},
    {IDC_STATIC, Button, "", {13, 13, 219, 72}, kGroupBox},
    {IDC_STATIC, Button, "Default SNP-X ID string", {13, 87, 219, 31}, kGroupBox},
}};

constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
static_assert(kWindowStyle == 0x80C800C0);

constexpr std::array<std::string_view, 3> kParityEntries{"None", "Odd", "Even"};
constexpr std::array<std::string_view, 2> kStopBitsEntries{"One", "Two"};
constexpr std::array<DialogListEntries, 2> kLists{{
    {IDC_PARITY_LIST, kParityEntries},
    {IDC_STOP_BITS_LIST, kStopBitsEntries},
}};

}  // namespace

constexpr DialogTemplate kSettingsTemplate{gesnpx::kSettingsTemplateId,
                                           kWindowStyle,
                                           0,
                                           "GE 90/30, 90/70 SNP-X",
                                           "MS Sans Serif",
                                           8,
                                           249,
                                           289,
                                           kItems};

constexpr DialogInit kSettingsLists{gesnpx::kSettingsTemplateId, kLists};

std::span<const Resource> ModuleResources() noexcept {
  static constexpr std::array<Resource, 2> kResources{{
      {gesnpx::kSettingsTemplateId, &kSettingsTemplate},
      {gesnpx::kSettingsTemplateId, &kSettingsLists},
  }};
  return kResources;
}
