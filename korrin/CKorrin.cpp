/*
 * Converts serial settings between enumeration values and one-byte codes by plain casts, and runs
 * the baud-rate list from the kBaudRates table. Filling the list stores each rate's enumeration
 * value as its entry's item data; trimming the list and reading the selection both rely on that
 * number, not on text or position.
 */
#include "korrin/CKorrin.h"

#include "gesnpx/platform/messages/MessageBox.h"
#include "korrin/SerialSettings.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// A number that matches no row of the table counts as not offered, so its entry is removed too.
bool IsOffered(DWORD_PTR value) {
  for (const BaudRate& rate : kBaudRates) {
    if (rate.value == value) {
      return rate.offeredBySeries90;
    }
  }
  return false;
}

}  // namespace

int CKorrin::TolvAfxMessageBox(const char* text, unsigned int style, unsigned int help) {
  return messagesOn ? AfxMessageBox(text, style, help) : 0;
}

std::uint8_t CKorrin::ConvertBaudrateEnumtoUnsignedChar(BAUD_ENUM rate) const noexcept {
  return rate;
}
std::uint8_t CKorrin::ConvertParityEnumtoUnsignedChar(PARITY_ENUM parity) const noexcept {
  return parity;
}
std::uint8_t CKorrin::ConvertStopEnumtoUnsignedChar(STOP_ENUM stopBits) const noexcept {
  return stopBits;
}
std::uint8_t CKorrin::ConvertDataEnumtoUnsignedChar(DATA_ENUM dataBits) const noexcept {
  return dataBits;
}
std::uint8_t CKorrin::ConvertRS232EnumtoUnsignedChar(RS232_422_485 lineType) const noexcept {
  return lineType;
}
std::uint8_t CKorrin::ConvertControlRTSEnumtoUnsignedChar(CONTROL_RTS rtsControl) const noexcept {
  return rtsControl;
}
std::uint8_t CKorrin::ConvertRequireCTSEnumtoUnsignedChar(REQUIRE_CTS ctsRequired) const noexcept {
  return ctsRequired;
}

BAUD_ENUM CKorrin::ConvertUnsignedChartoBaudEnum(std::uint8_t code) const noexcept {
  // The enumeration has std::uint8_t as its fixed underlying type, so the cast is defined even for
  // codes without an enumerator.
  return static_cast<BAUD_ENUM>(code);
}
PARITY_ENUM CKorrin::ConvertUnsignedChartoParityEnum(std::uint8_t code) const noexcept {
  return static_cast<PARITY_ENUM>(code);
}
STOP_ENUM CKorrin::ConvertUnsignedChartoStopEnum(std::uint8_t code) const noexcept {
  return static_cast<STOP_ENUM>(code);
}

void CKorrin::InsertAndSelectBaudrateinCombo(CComboBox& list, BAUD_ENUM rate) {
  // Emptying first keeps a second fill from duplicating the entries.
  list.ResetContent();
  for (const BaudRate& known : kBaudRates) {
    const int position = list.AddString(known.text);
    list.SetItemData(position, known.value);
    if (known.value == rate) {
      list.SetCurSel(position);
    }
  }
}

void CKorrin::RemoveUnwantedBaudRates(CComboBox& list) {
  // Runs from the end because a deletion moves later entries down: in table order, positions 9, 8
  // and 7 go without disturbing those still to be checked.
  for (int position = list.GetCount() - 1; position >= 0; --position) {
    if (!IsOffered(list.GetItemData(position))) {
      list.DeleteString(static_cast<UINT>(position));
    }
  }
}

BAUD_ENUM CKorrin::GetBaudrateFromCombo(CComboBox& list) const {
  const int selected = list.GetCurSel();
  if (selected == CB_ERR) {
    return BAUD_NOT_SELECTED;
  }
  // Position and code differ: 300 baud stands first in the table, yet its code is 8.
  return static_cast<BAUD_ENUM>(list.GetItemData(selected));
}

}  // namespace v1
}  // namespace gesnpx
