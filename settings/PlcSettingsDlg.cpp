#include "settings/PlcSettingsDlg.h"

#include "attributes/AtrMessages.h"
#include "gesnpx/identity.h"
#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/system/CurrentDirectory.h"
#include "resources/ControlIds.h"
#include "resources/SettingsTemplate.h"
#include "settings/SettingsMessages.h"
#include "texts/StaticTexts.h"

namespace {

// A cancelled dialog ends with the number of its Cancel button.
constexpr int kCancelResult = IDC_CANCEL_BUTTON;
constexpr DWORD kDirectoryBufferSize = 260;
constexpr int kMostIdCharacters = 8;
constexpr int kLeastTimeout = 1;
constexpr int kMostTenths = 255;
// The default-ID check removes up to this position: seven characters, not eight.
constexpr LPARAM kRemovedByCheck = 7;

struct Binding {
  UINT control;
  CWnd& (*member)(CPlcSettingsDlg& dialog);
};

// The first steps of every exchange: the control objects, bound once.
constexpr std::array<Binding, 7> kBindings{{
    {IDC_DEFAULT_ID_EDIT, [](CPlcSettingsDlg& d) -> CWnd& { return d.defaultIdEdit; }},
    {IDC_POLL_EDIT, [](CPlcSettingsDlg& d) -> CWnd& { return d.pollEdit; }},
    {IDC_TIMEOUT_EDIT, [](CPlcSettingsDlg& d) -> CWnd& { return d.timeoutEdit; }},
    {IDC_VERSION_FIELD, [](CPlcSettingsDlg& d) -> CWnd& { return d.versionField; }},
    {IDC_PARITY_LIST, [](CPlcSettingsDlg& d) -> CWnd& { return d.parityList; }},
    {IDC_BAUD_LIST, [](CPlcSettingsDlg& d) -> CWnd& { return d.baudList; }},
    {IDC_STOP_BITS_LIST, [](CPlcSettingsDlg& d) -> CWnd& { return d.stopBitsList; }},
}};

// Letters in the runtime's default locale, whatever locale the host has set since.
bool IsLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// The box a stored ID shows in: its slot, or box 1 for a slot outside 1 to 16.
std::size_t BoxOfSlot(std::uint8_t slot) {
  return slot >= 1 && slot <= 16 ? slot : 1;
}

}  // namespace

CPlcSettingsDlg::CPlcSettingsDlg(CWnd* parent) noexcept
    : CDialog(gesnpx::kSettingsTemplateId, parent) {}

CPlcSettingsDlg::~CPlcSettingsDlg() = default;

const AFX_MSGMAP* CPlcSettingsDlg::GetMessageMap() const {
  static const AFX_MSGMAP_ENTRY kEntries[] = {
      OnButtonClicked(IDC_OK_BUTTON, &CPlcSettingsDlg::OnOkButton),
      OnEditChange(IDC_DEFAULT_ID_EDIT, &CPlcSettingsDlg::OnChangeDefaultId),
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
  for (std::size_t box = 0; box < kIdBoxControls.size(); ++box) {
    DDX_Text(exchange, static_cast<int>(kIdBoxControls[box]), idBoxText[box]);
    DDV_MaxChars(exchange, idBoxText[box], kMostIdCharacters);
  }
  DDX_Text(exchange, IDC_DEFAULT_ID_EDIT, defaultIdText);
  DDV_MaxChars(exchange, defaultIdText, kMostIdCharacters);
  DDX_Text(exchange, IDC_POLL_EDIT, pollTenths);
  DDV_MinMaxInt(exchange, pollTenths, 0, kMostTenths);
  DDX_Text(exchange, IDC_TIMEOUT_EDIT, timeoutTenths);
  DDV_MinMaxInt(exchange, timeoutTenths, kLeastTimeout, kMostTenths);
}

BOOL CPlcSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  versionField.SetWindowText(versionLabel);
  // The test that the file opens and the read share one open, so both see the same file.
  if (CFile file; file.Open(path, CFile::modeRead) && !attributes.Read(file)) {
    return FALSE;
  }
  korrin.InsertAndSelectBaudrateinCombo(baudList, attributes.baudRate);
  korrin.RemoveUnwantedBaudRates(baudList);
  const std::uint8_t parity = korrin.ConvertParityEnumtoUnsignedChar(attributes.parity);
  const std::uint8_t stopBits = korrin.ConvertStopEnumtoUnsignedChar(attributes.stopBits);
  parityList.SendMessage(CB_SETCURSEL, parity);
  stopBitsList.SendMessage(CB_SETCURSEL, stopBits);
  timeoutTenths = attributes.timeout;
  pollTenths = attributes.pollTime;
  defaultIdText = attributes.defaultId;
  for (std::size_t stored = 0; stored < attributes.idCount; ++stored) {
    idBoxText[BoxOfSlot(attributes.idIndex[stored]) - 1] = attributes.idText[stored];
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
  attributes.baudRate = korrin.GetBaudrateFromCombo(baudList);
  attributes.SetParityFromList(parityList);
  attributes.SetStopBitsFromList(stopBitsList);
  attributes.SetPollTime(static_cast<std::uint8_t>(pollTenths));
  attributes.SetTimeout(static_cast<std::uint8_t>(timeoutTenths));
  attributes.defaultId = defaultIdText;
  attributes.ClearIds();
  for (std::size_t box = 0; box < idBoxText.size(); ++box) {
    if (!idBoxText[box].IsEmpty()) {
      attributes.AddId(idBoxText[box], static_cast<std::uint8_t>(box + 1));
    }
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
