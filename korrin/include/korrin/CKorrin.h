#pragma once

#include <cstdint>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/controls/ComboBox.h"
#include "korrin/Enums.h"

namespace gesnpx {
inline namespace v1 {

// The helper class shared by the PLC drivers: number conversion, a message box that a switch
// can silence, the codes of the serial settings and the baud-rate list.
//
// Choices of this library:
// - StringtoValue reads one or more decimal digits and nothing else: no sign, no blanks, no
//   other character. A value above 65535 is refused, so that an address number such as 65537
//   can never be read as 1 through its low 16 bits. The scratch text is never written.
// - Every code equals its enumeration value (see Enums.h): the conversions from code to
//   enumeration undo their partners for every code, 255 included.
// - The baud-rate list is filled with every rate the library knows, in ascending order, each
//   entry's number being its BAUD_ENUM; RemoveUnwantedBaudRates then keeps the rates a
//   Series 90 serial port supports, 300 to 19200 baud. A stored rate that is not offered leaves
//   the list without selection, and a list without selection gives BAUD_NOT_SELECTED.
class GESNPX_API CKorrin {
 public:
  // Every address call builds and destroys one, so both stay inline.
  CKorrin() noexcept = default;
  virtual ~CKorrin() = default;
  CKorrin(const CKorrin&) = default;
  CKorrin& operator=(const CKorrin&) = default;

  // The message switch: when off, TolvAfxMessageBox shows nothing.
  bool messagesOn = true;

  // Shows the message through the platform's message box while the switch is on; answers the
  // button pressed, or 0 when nothing was shown.
  int TolvAfxMessageBox(const char* text, unsigned int style, unsigned int help);

  // Reads text as a number of the given type into value. False leaves value unchanged.
  // Defined here, like the constructor: every address validation converts one or two numbers,
  // and a call into the library would cost more than the conversion itself.
  bool StringtoValue(const char* text, std::uint32_t* value, DATA_TYPE type,
                     char* /*scratch*/) noexcept {
    if (type != DATA_TYPE_UNSIGNED_DECIMAL || !text || !value || *text == '\0') {
      return false;
    }
    std::uint32_t number = 0;
    for (const char* digit = text; *digit != '\0'; ++digit) {
      const std::uint32_t place = static_cast<unsigned char>(*digit) - std::uint32_t{'0'};
      if (place > 9) {
        return false;
      }
      number = number * 10 + place;
      if (number > kLargestValue) {
        return false;
      }
    }
    *value = number;
    return true;
  }

  std::uint8_t ConvertBaudrateEnumtoUnsignedChar(BAUD_ENUM rate) const noexcept;
  std::uint8_t ConvertParityEnumtoUnsignedChar(PARITY_ENUM parity) const noexcept;
  std::uint8_t ConvertStopEnumtoUnsignedChar(STOP_ENUM stopBits) const noexcept;
  std::uint8_t ConvertDataEnumtoUnsignedChar(DATA_ENUM dataBits) const noexcept;
  std::uint8_t ConvertRS232EnumtoUnsignedChar(RS232_422_485 lineType) const noexcept;
  std::uint8_t ConvertControlRTSEnumtoUnsignedChar(CONTROL_RTS rtsControl) const noexcept;
  std::uint8_t ConvertRequireCTSEnumtoUnsignedChar(REQUIRE_CTS ctsRequired) const noexcept;

  BAUD_ENUM ConvertUnsignedChartoBaudEnum(std::uint8_t code) const noexcept;
  PARITY_ENUM ConvertUnsignedChartoParityEnum(std::uint8_t code) const noexcept;
  STOP_ENUM ConvertUnsignedChartoStopEnum(std::uint8_t code) const noexcept;

  // Fills the list with every known rate and selects rate (none when it is not among them).
  void InsertAndSelectBaudrateinCombo(CComboBox& list, BAUD_ENUM rate);
  // Removes the rates this driver's PLCs do not support; a removed selection leaves none.
  void RemoveUnwantedBaudRates(CComboBox& list);
  // The rate of the selected entry, or BAUD_NOT_SELECTED.
  BAUD_ENUM GetBaudrateFromCombo(CComboBox& list) const;

 private:
  // The largest number StringtoValue reads; more would lose its high bits in the callers.
  static constexpr std::uint32_t kLargestValue = 65535;
};

}  // namespace v1
}  // namespace gesnpx
