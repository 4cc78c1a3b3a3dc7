#include "settings/PlcSettingsDlg.h"

#include <array>
#include <cstddef>

#include "attributes/AtrMessages.h"
#include "gesnpx/identity.h"
#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/system/CurrentDirectory.h"
#include "gesnpx/settings_fields.h"
#include "korrin/SerialSettings.h"
#include "resources/ControlIds.h"
#include "resources/SettingsTemplate.h"
#include "settings/SettingsMessages.h"
#include "texts/StaticTexts.h"

namespace {

using gesnpx::SettingsField;
using gesnpx::SettingsFieldKind;
using gesnpx::SettingsFieldNamed;
using gesnpx::SettingsValue;

// A cancelled dialog ends with the number of its Cancel button.
constexpr int kCancelResult = IDC_CANCEL_BUTTON;
// A dialog that could not come up ends with the failure value of DoModal.
constexpr int kNotOpened = -1;
constexpr DWORD kDirectoryBufferSize = 260;
// The default-ID check removes up to this position: seven characters, not eight.
constexpr LPARAM kRemovedByCheck = 7;

// A list's positions are the codes the helper library converts the file's values to, and its
// entries the library's texts of those codes.
static_assert(ListsTheCodes(kParities, SettingsFieldNamed("parity").entries));
static_assert(ListsTheCodes(kStopBits, SettingsFieldNamed("stop-bits").entries));

struct Binding {
  UINT control;
  CWnd& (*member)(CPlcSettingsDlg& dialog);
};

// The first steps of every exchange: the control objects, bound once.
constexpr std::array<Binding, 7> kBindings{{
    {SettingsFieldNamed("default-id").control,
     [](CPlcSettingsDlg& d) -> CWnd& { return d.defaultIdEdit; }},
    {SettingsFieldNamed("poll").control, [](CPlcSettingsDlg& d) -> CWnd& { return d.pollEdit; }},
    {SettingsFieldNamed("timeout").control,
     [](CPlcSettingsDlg& d) -> CWnd& { return d.timeoutEdit; }},
    {IDC_VERSION_FIELD, [](CPlcSettingsDlg& d) -> CWnd& { return d.versionField; }},
    {SettingsFieldNamed("parity").control,
     [](CPlcSettingsDlg& d) -> CWnd& { return d.parityList; }},
    {SettingsFieldNamed("baud").control, [](CPlcSettingsDlg& d) -> CWnd& { return d.baudList; }},
    {SettingsFieldNamed("stop-bits").control,
     [](CPlcSettingsDlg& d) -> CWnd& { return d.stopBitsList; }},
}};

// Letters in the runtime's default locale, whatever locale the host has set since.
bool IsLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// The box a stored ID shows in: its slot, or box 1 for a slot outside 1 to 16.
std::size_t BoxOfSlot(std::uint8_t slot) {
  return slot >= 1 && slot <= atr::kMostIds ? slot : 1;
}

// What ID box `slot` shows of the record: the last stored ID for that box, or nothing.
const CString* StoredIdOfBox(const CPlcAttributes& attributes, std::uint8_t slot) {
  const CString* shown = nullptr;
  for (std::size_t stored = 0; stored < attributes.idCount; ++stored) {
    if (BoxOfSlot(attributes.idIndex[stored]) == slot) {
      shown = &attributes.idText[stored];
    }
  }
  return shown;
}

// How the dialog moves one value of the file: the member that the data exchange moves (a text
// or a number; a list has none, it is read and set directly), and the moves from the record as
// the dialog opens and into the record on "Ok". slot is the field's, for the ID boxes.
struct ValueMoves {
  SettingsValue value;
  SettingsFieldKind kind;  // of the fields that show it; it says which member is set
  CString& (*text)(CPlcSettingsDlg& dialog, std::uint8_t slot);
  int& (*number)(CPlcSettingsDlg& dialog);
  void (*in)(CPlcSettingsDlg& dialog, std::uint8_t slot);
  void (*out)(CPlcSettingsDlg& dialog, std::uint8_t slot);
};

// In the order of SettingsValue.
constexpr std::array<ValueMoves, 7> kMoves{{
    {SettingsValue::kBaudRate, SettingsFieldKind::kList, nullptr, nullptr,
     [](CPlcSettingsDlg& d, std::uint8_t) {
       d.korrin.InsertAndSelectBaudrateinCombo(d.baudList, d.attributes.baudRate);
       d.korrin.RemoveUnwantedBaudRates(d.baudList);
     },
     [](CPlcSettingsDlg& d, std::uint8_t) {
       d.attributes.baudRate = d.korrin.GetBaudrateFromCombo(d.baudList);
     }},
    {SettingsValue::kParity, SettingsFieldKind::kList, nullptr, nullptr,
     [](CPlcSettingsDlg& d, std::uint8_t) {
       d.parityList.SendMessage(CB_SETCURSEL,
                                d.korrin.ConvertParityEnumtoUnsignedChar(d.attributes.parity));
     },
     [](CPlcSettingsDlg& d, std::uint8_t) { d.attributes.SetParityFromList(d.parityList); }},
    {SettingsValue::kStopBits, SettingsFieldKind::kList, nullptr, nullptr,
     [](CPlcSettingsDlg& d, std::uint8_t) {
       d.stopBitsList.SendMessage(CB_SETCURSEL,
                                  d.korrin.ConvertStopEnumtoUnsignedChar(d.attributes.stopBits));
     },
     [](CPlcSettingsDlg& d, std::uint8_t) { d.attributes.SetStopBitsFromList(d.stopBitsList); }},
    {SettingsValue::kIdText, SettingsFieldKind::kText,
     [](CPlcSettingsDlg& d, std::uint8_t slot) -> CString& { return d.idBoxText[slot - 1]; },
     nullptr,
     [](CPlcSettingsDlg& d, std::uint8_t slot) {
       if (const CString* stored = StoredIdOfBox(d.attributes, slot)) {
         d.idBoxText[slot - 1] = *stored;
       }
     },
     // Empty boxes store nothing; the record holds the filled ones in box order.
     [](CPlcSettingsDlg& d, std::uint8_t slot) {
       if (!d.idBoxText[slot - 1].IsEmpty()) {
         d.attributes.AddId(d.idBoxText[slot - 1], slot);
       }
     }},
    {SettingsValue::kDefaultId, SettingsFieldKind::kText,
     [](CPlcSettingsDlg& d, std::uint8_t) -> CString& { return d.defaultIdText; }, nullptr,
     [](CPlcSettingsDlg& d, std::uint8_t) { d.defaultIdText = d.attributes.defaultId; },
     [](CPlcSettingsDlg& d, std::uint8_t) { d.attributes.defaultId = d.defaultIdText; }},
    // On "Ok" the transfer has checked both numbers against their ranges, which fit a byte.
    {SettingsValue::kPollTime, SettingsFieldKind::kNumber, nullptr,
     [](CPlcSettingsDlg& d) -> int& { return d.pollTenths; },
     [](CPlcSettingsDlg& d, std::uint8_t) { d.pollTenths = d.attributes.pollTime; },
     [](CPlcSettingsDlg& d, std::uint8_t) {
       d.attributes.SetPollTime(static_cast<std::uint8_t>(d.pollTenths));
     }},
    {SettingsValue::kTimeout, SettingsFieldKind::kNumber, nullptr,
     [](CPlcSettingsDlg& d) -> int& { return d.timeoutTenths; },
     [](CPlcSettingsDlg& d, std::uint8_t) { d.timeoutTenths = d.attributes.timeout; },
     [](CPlcSettingsDlg& d, std::uint8_t) {
       d.attributes.SetTimeout(static_cast<std::uint8_t>(d.timeoutTenths));
     }},
}};

constexpr const ValueMoves& MovesOf(const SettingsField& field) {
  return kMoves[static_cast<std::size_t>(field.value)];
}

// Each value is found at its place, and each field is of the kind its value's moves expect.
constexpr bool EveryFieldMoves() {
  for (std::size_t value = 0; value < kMoves.size(); ++value) {
    if (static_cast<std::size_t>(kMoves[value].value) != value) {
      return false;
    }
  }
  for (const SettingsField& field : gesnpx::kSettingsFields) {
    if (MovesOf(field).kind != field.kind) {
      return false;
    }
  }
  return true;
}
static_assert(EveryFieldMoves());

}  // namespace

CPlcSettingsDlg::CPlcSettingsDlg(CWnd* parent) noexcept
    : CDialog(gesnpx::kSettingsTemplateId, parent) {}

CPlcSettingsDlg::~CPlcSettingsDlg() = default;

const AFX_MSGMAP* CPlcSettingsDlg::GetMessageMap() const {
  static const AFX_MSGMAP_ENTRY kEntries[] = {
      OnButtonClicked(IDC_OK_BUTTON, &CPlcSettingsDlg::OnOkButton),
      OnEditChange(SettingsFieldNamed("default-id").control, &CPlcSettingsDlg::OnChangeDefaultId),
      OnButtonClicked(IDC_HELP_BUTTON, &CPlcSettingsDlg::OnHelpButton),
      OnButtonClicked(IDC_CANCEL_BUTTON, &CPlcSettingsDlg::OnCancel),
      OnHelpRequest(&CPlcSettingsDlg::OnHelpInfo),
  };
  static const AFX_MSGMAP kMap{CDialog::GetMessageMap(), kEntries};
  return &kMap;
}

void CPlcSettingsDlg::DoDataExchange(CDataExchange* exchange) {
  for (const Binding& binding : kBindings) {
    DDX_Control(exchange, static_cast<int>(binding.control), binding.member(*this));
  }
  for (const SettingsField& field : gesnpx::kSettingsFields) {
    const auto control = static_cast<int>(field.control);
    switch (field.kind) {
      case SettingsFieldKind::kText: {
        CString& text = MovesOf(field).text(*this, field.slot);
        DDX_Text(exchange, control, text);
        DDV_MaxChars(exchange, text, field.most);
        break;
      }
      case SettingsFieldKind::kNumber: {
        int& number = MovesOf(field).number(*this);
        DDX_Text(exchange, control, number);
        DDV_MinMaxInt(exchange, number, field.least, field.most);
        break;
      }
      case SettingsFieldKind::kList:  // read and set directly, never exchanged
        break;
    }
  }
}

BOOL CPlcSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  versionField.SetWindowText(versionLabel);
  // The test that the file opens and the read share one open, so both see the same file.
  CFile file;
  if (CFileException error; file.Open(path, CFile::modeRead, &error)) {
    if (!attributes.Read(file)) {
      return FALSE;
    }
  } else if (error.m_cause == CFileException::sharingViolation) {
    // Another program took the file since the launch looked at it. The initial values are not
    // the file's, so the dialog ends before it shows them, with DoModal's failure value.
    AfxMessageBox(kAtrInUse, MB_ICONEXCLAMATION, 0);
    EndDialog(kNotOpened);
    return FALSE;
  }
  for (const SettingsField& field : gesnpx::kSettingsFields) {
    MovesOf(field).in(*this, field.slot);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CPlcSettingsDlg::OnOkButton() {
  // A failed transfer has shown its message and focused its box; nothing is saved. A transfer
  // that succeeded has read both number boxes and checked both ranges.
  if (!UpdateData(TRUE)) {
    return;
  }
  attributes.ClearIds();
  for (const SettingsField& field : gesnpx::kSettingsFields) {
    MovesOf(field).out(*this, field.slot);
  }
  if (!attributes.Write(path)) {
    // The dialog stays open, so that the user's edits are not lost.
    AfxMessageBox(kAtrSaveFailed, MB_ICONEXCLAMATION, 0);
    return;
  }
  CDialog::OnOK();
}

void CPlcSettingsDlg::OnCancel() {
  EndDialog(kCancelResult);
}

void CPlcSettingsDlg::OnChangeDefaultId() {
  UpdateData(TRUE);
  if (defaultIdText.IsEmpty() || IsLetter(defaultIdText.GetString()[0])) {
    return;
  }
  AfxMessageBox(kFirstCharacterMustBeLetter, MB_ICONINFORMATION, 0);
  defaultIdEdit.SetFocus();
  defaultIdEdit.SendMessage(EM_SETSEL, 0, kRemovedByCheck);
  defaultIdEdit.SendMessage(EM_SCROLLCARET);
  // The deletion changes the text again, so this check runs once more, inside.
  defaultIdEdit.SendMessage(WM_CLEAR);
}

void CPlcSettingsDlg::OnHelpButton() {
  ShowHelp();
}

BOOL CPlcSettingsDlg::OnHelpInfo(HELPINFO* /*info*/) {
  ShowHelp();
  return TRUE;
}

void CPlcSettingsDlg::ShowHelp() {
  std::array<char, kDirectoryBufferSize> directory{};
  const DWORD length = GetCurrentDirectoryA(kDirectoryBufferSize, directory.data());
  if (length == 0 || length >= kDirectoryBufferSize) {
    return;  // no directory to look in: no help, and nothing to say
  }
  const CString helpPath = CString(directory.data()) + "/" + helpFileName;
  WinHelpA(GetSafeHwnd(), helpPath, HELP_CONTEXT, gesnpx::kSettingsHelpContext);
}
