/*
 * Describes the settings dialog as compile-time data: its items with their places and styles, its
 * window frame and the starting entries of two lists. Control numbers and labels of the fields are
 * taken from the settings field table, so both sides share one source. Static assertions stop the
 * build when a style value changes or when the items and the field table no longer match.
 * ModuleResources then offers the template and the list entries under the same number.
 */
#include "resources/SettingsTemplate.h"

#include <array>
#include <string_view>

#include "gesnpx/settings_fields.h"
#include "resources/ControlIds.h"

namespace {

// The styles of the template's items.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// ES_AUTOHSCROLL lets the text scroll sideways; without it, typing would stop at the box's visible
// width.
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// BS_DEFPUSHBUTTON makes this the button that Enter presses.
constexpr DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// BS_PUSHBUTTON is zero, so a plain push button needs no type flag here.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP;
constexpr DWORD kRightLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT;
// Without WS_VISIBLE and with WS_DISABLED, the item exists in the window but is neither drawn nor
// usable.
constexpr DWORD kHiddenLabel = WS_CHILD | WS_DISABLED | WS_GROUP;
// A frame is a Button by kind and gets no WS_TABSTOP, so Tab passes it by.
constexpr DWORD kGroupBox = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;

// Pins the combined flags to their numeric values. For kEdit, 0x40000000 (child) + 0x10000000
// (visible) + 0x00800000 (border) + 0x00010000 (tab stop) + 0x80 (auto scroll) gives 0x50810080.
static_assert(kList == 0x50210003 && kEdit == 0x50810080 && kDefaultButton == 0x50010001 &&
              kButton == 0x50010000 && kLabel == 0x50020000 && kRightLabel == 0x50020002 &&
              kHiddenLabel == 0x48020000 && kGroupBox == 0x50000007);

using enum ControlKind;
using gesnpx::SettingsFieldNamed;

// The lookup runs while compiling, so the items hold plain numbers and nothing is searched when
// the dialog opens.
consteval UINT ControlOf(std::string_view field) {
  return SettingsFieldNamed(field).control;
}

consteval std::string_view LabelOf(std::string_view field) {
  return SettingsFieldNamed(field).label;
}

// In the order of creation, which is also the Tab order.
constexpr std::array<DialogItem, 52> kItems{{
    {ControlOf("baud"), ComboBox, "", {59, 28, 49, 64}, kList},
    {ControlOf("parity"), ComboBox, "", {59, 46, 49, 52}, kList},
    {ControlOf("stop-bits"), ComboBox, "", {59, 64, 49, 36}, kList},
    {ControlOf("timeout"), Edit, "", {182, 33, 43, 12}, kEdit},
    {ControlOf("poll"), Edit, "", {182, 57, 43, 12}, kEdit},
    {ControlOf("default-id"), Edit, "", {33, 98, 70, 14}, kEdit},
    {ControlOf("id1"), Edit, "", {34, 134, 70, 14}, kEdit},
    {ControlOf("id2"), Edit, "", {34, 149, 70, 14}, kEdit},
    {ControlOf("id3"), Edit, "", {34, 164, 70, 14}, kEdit},
    {ControlOf("id4"), Edit, "", {34, 179, 70, 14}, kEdit},
    {ControlOf("id5"), Edit, "", {34, 194, 70, 14}, kEdit},
    {ControlOf("id6"), Edit, "", {34, 209, 70, 14}, kEdit},
    {ControlOf("id7"), Edit, "", {34, 224, 70, 14}, kEdit},
    {ControlOf("id8"), Edit, "", {34, 239, 70, 14}, kEdit},
    {ControlOf("id9"), Edit, "", {148, 134, 70, 14}, kEdit},
    {ControlOf("id10"), Edit, "", {148, 149, 70, 14}, kEdit},
    {ControlOf("id11"), Edit, "", {148, 164, 70, 14}, kEdit},
    {ControlOf("id12"), Edit, "", {148, 179, 70, 14}, kEdit},
    {ControlOf("id13"), Edit, "", {148, 194, 70, 14}, kEdit},
    {ControlOf("id14"), Edit, "", {148, 209, 70, 14}, kEdit},
    {ControlOf("id15"), Edit, "", {148, 224, 70, 14}, kEdit},
    {ControlOf("id16"), Edit, "", {148, 239, 70, 14}, kEdit},
    {IDC_OK_BUTTON, Button, "Ok", {27, 266, 50, 14}, kDefaultButton},
    {IDC_CANCEL_BUTTON, Button, "Cancel", {98, 266, 50, 14}, kButton},
    {IDC_HELP_BUTTON, Button, "Help", {169, 266, 50, 14}, kButton},
    {IDC_STATIC, Static, LabelOf("baud"), {19, 30, 35, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("parity"), {36, 49, 18, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("stop-bits"), {25, 67, 29, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("timeout"), {108, 31, 71, 18}, kRightLabel},
    {IDC_STATIC, Static, LabelOf("poll"), {116, 55, 63, 18}, kRightLabel},
    // Never shown nor addressed; it carries the default ID's frame title once more.
    {IDC_STATIC, Static, LabelOf("default-id"), {167, 274, 75, 8}, kHiddenLabel},
    {IDC_STATIC, Static, LabelOf("id1"), {23, 137, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id2"), {23, 152, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id3"), {23, 167, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id4"), {23, 182, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id5"), {23, 197, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id6"), {23, 212, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id7"), {23, 227, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id8"), {23, 242, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id9"), {137, 137, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id10"), {135, 152, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id11"), {135, 167, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id12"), {135, 182, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id13"), {135, 197, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id14"), {135, 212, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id15"), {135, 227, 8, 8}, kLabel},
    {IDC_STATIC, Static, LabelOf("id16"), {135, 242, 8, 8}, kLabel},
    {IDC_EDITOR_VERSION_LABEL, Static, "PLC Editor Version:", {17, 5, 62, 8}, kLabel},
    {IDC_VERSION_FIELD, Static, "A.1", {83, 5, 12, 8}, kLabel},
    {IDC_STATIC, Button, "SNP-X ID Strings", {13, 120, 219, 141}, kGroupBox},
    {IDC_STATIC, Button, "", {13, 13, 219, 72}, kGroupBox},
    {IDC_STATIC, Button, LabelOf("default-id"), {13, 87, 219, 31}, kGroupBox},
}};

// The frame has a caption and a system menu but no sizing border, so the user cannot resize it.
// DS_SETFONT says that the template names its own font, the "MS Sans Serif" and 8 given below.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
static_assert(kWindowStyle == 0x80C800C0);

// The order of the entries matters, because the dialog selects by position, using the converted
// parity or stop-bits code. The baud list is left out since the dialog fills it as it opens.
constexpr std::array<DialogListEntries, 2> kLists{{
    {ControlOf("parity"), SettingsFieldNamed("parity").entries},
    {ControlOf("stop-bits"), SettingsFieldNamed("stop-bits").entries},
}};

// Every field stands in the template as a control of its kind, and every edit box and list of
// the template is a field.
constexpr bool HoldsEveryField(std::span<const DialogItem> items) {
  // The count shows that no field is missing, provided that no field's control stands in the items
  // twice. Here 3 lists and 19 edit boxes make 22, which must be the size of the field table.
  std::size_t fields = 0;
  for (const DialogItem& item : items) {
    // Buttons, labels and frames take no part in the check, so they can be added without a field.
    if (item.kind != Edit && item.kind != ComboBox) {
      continue;
    }
    const std::size_t field = gesnpx::SettingsFieldIndexOfControl(item.id);
    // An index equal to the table's size means that no field has this number; testing that first
    // keeps the subscript inside the table. After that the kinds must agree: a list field needs a
    // ComboBox, and a text or number field an Edit.
    if (field == gesnpx::kSettingsFields.size() ||
        (gesnpx::kSettingsFields[field].kind == gesnpx::SettingsFieldKind::kList) !=
            (item.kind == ComboBox)) {
      return false;
    }
    ++fields;
  }
  return fields == gesnpx::kSettingsFields.size();
}
// A field added to the table without an item here leaves the count one short, 22 against 23, and
// the build stops.
static_assert(HoldsEveryField(kItems));

}  // namespace

// The header's extern declaration gives this constant external linkage, which constexpr alone
// would not. The size 249 by 289 leaves room for the item that reaches furthest, the hidden label,
// which ends at 167 + 75 = 242 across and 274 + 8 = 282 down.
constexpr DialogTemplate kSettingsTemplate{gesnpx::kSettingsTemplateId,
                                           kWindowStyle,
                                           0,
                                           "GE 90/30, 90/70 SNP-X",
                                           "MS Sans Serif",
                                           8,
                                           249,
                                           289,
                                           kItems};

// Shares the template's number, which ties these entries to that dialog.
constexpr DialogInit kSettingsLists{gesnpx::kSettingsTemplateId, kLists};

// Both entries carry the same number, so a search must also go by the kind of resource wanted. The
// table is static because the returned span only refers to it and has to stay valid after the
// call.
std::span<const Resource> ModuleResources() noexcept {
  static constexpr std::array<Resource, 2> kResources{{
      {gesnpx::kSettingsTemplateId, &kSettingsTemplate},
      {gesnpx::kSettingsTemplateId, &kSettingsLists},
  }};
  return kResources;
}
