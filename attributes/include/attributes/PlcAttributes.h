#pragma once

#include <array>
#include <cstdint>

#include "gesnpx/atr_format.h"
#include "gesnpx/identity.h"
#include "gesnpx/platform/controls/ComboBox.h"
#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/string/CString.h"
#include "korrin/CKorrin.h"
#include "korrin/Enums.h"

// The communication settings of one PLC link: the in-memory form of an attributes file.
// The settings dialog reads and assigns the public fields directly.
//
// Choices of this record:
// - Read refuses, with the open message and false, a file shorter than its header, one with
//   more than 16 ID records, and one shorter than its ID records; the record then stays as it
//   was, so that a partly filled record is never saved back as if the user had made it.
//   Bytes after the last ID record are ignored.
// - A read or write error after the file opened makes Read or Write answer false; Read also
//   shows the open message. Nothing is thrown.
// - AddId on a record that holds 16 IDs stores nothing.
// - Write writes no more than 16 ID records, whatever idCount holds.
class CPlcAttributes {
 public:
  CPlcAttributes() noexcept;
  virtual ~CPlcAttributes();
  CPlcAttributes(const CPlcAttributes&) = delete;
  CPlcAttributes& operator=(const CPlcAttributes&) = delete;

  void SetTimeout(std::uint8_t tenths) noexcept { timeout = tenths; }
  void SetPollTime(std::uint8_t tenths) noexcept { pollTime = tenths; }
  // The list's selection, -1 arriving as 255, through the helper library's conversion.
  void SetParityFromList(CComboBox& list) noexcept;
  void SetStopBitsFromList(CComboBox& list) noexcept;

  void ClearIds() noexcept;
  // Appends one ID string with the slot number the dialog shows beside it.
  void AddId(CString text, std::uint8_t slot);

  // Fills the record from the attributes file at path; false after the open message.
  bool Read(CString path);
  // The same from a file opened for reading, which it closes before any message.
  bool Read(CFile& file);
  // Saves the record to path; false, after the save message for an empty path.
  bool Write(CString path);

 private:
  CKorrin codes_;  // serves every code conversion

 public:
  // Constants of the record: every file it writes carries these values.
  const std::uint8_t mfgCode = gesnpx::kMfgCode;
  const std::uint8_t modelCode = gesnpx::kModelCode;
  const std::uint8_t protocolCode = gesnpx::kProtocolCode;
  const std::array<std::uint8_t, atr::kReservedSize> reserved{};

  BAUD_ENUM baudRate = BAUD_9600;
  PARITY_ENUM parity = PARITY_NONE;
  STOP_ENUM stopBits = STOP_ONE;
  const DATA_ENUM dataBits = DATA_8;
  const RS232_422_485 lineType = LINE_RS232;
  const CONTROL_RTS rtsControl = RTS_NONE;
  const REQUIRE_CTS ctsRequired = CTS_NOT_REQUIRED;
  std::uint8_t timeout = 30;  // tenths of a second
  std::uint8_t pollTime = 0;  // tenths of a second

  // Entries 0 to idCount - 1 are the stored IDs, in the order they were added or read.
  std::uint8_t idCount = 0;
  std::array<std::uint8_t, atr::kMostIds> idIndex{};
  CString defaultId;
  std::array<CString, atr::kMostIds> idText;
};
