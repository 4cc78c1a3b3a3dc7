#pragma once

// The members of the link document that plchost atr show --json prints and settings --from
// reads back: one for each field of the attributes file's header, in file order, then the ID
// records (kIdsMember). Checked when compiling to cover the header of gesnpx/atr_format.h field
// after field, so a field of the file is a row here or the build fails.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "gesnpx/atr_format.h"
#include "gesnpx/serial_codes.h"

enum class LinkKind : std::uint8_t {
  kByte,    // a whole number 0 to 255
  kWord,    // 16 bits, little-endian: a whole number 0 to 65535
  kBytes,   // the reserved bytes: an array of them
  kText,    // a text field: the characters before the first NUL
  kChoice,  // a code: {"code": byte, "value": its text, or null for a code of no choice}
  kTenths,  // tenths of a second: {"code": byte, "value": seconds}
};

struct LinkField {
  std::string_view key;    // the member
  std::string_view label;  // its name in atr show's readable lines
  std::size_t offset;
  LinkKind kind;
  std::span<const gesnpx::SerialCode> choices = {};  // the codes this driver has a text for
  std::string_view noun = "";         // what a code outside the choices is not: "no rate of …"
  std::string_view before = "";       // what comes before the code: "(code 3)" or "(3)"
  std::string_view dialogField = "";  // the dialog's field that --from sets from it, if any
};

inline constexpr std::array<LinkField, 16> kLinkFields{{
    {"mfgCode", "mfgCode", atr::kMfgCode, LinkKind::kByte},
    {"modelCode", "modelCode", atr::kModelCode, LinkKind::kByte},
    {"protocolCode", "protocolCode", atr::kProtocolCode, LinkKind::kByte},
    {"reserved", "reserved", atr::kReserved, LinkKind::kBytes},
    {"length", "length", atr::kLength, LinkKind::kWord},
    {"defaultId", "default ID", atr::kDefaultId, LinkKind::kText, {}, "", "", "default-id"},
    {"baudRate", "baud rate", atr::kBaudRate, LinkKind::kChoice, gesnpx::kBaudRateCodes, "rate",
     "code ", "baud"},
    {"parity", "parity", atr::kParity, LinkKind::kChoice, gesnpx::kParityCodes, "parity", "",
     "parity"},
    {"dataBits", "data bits", atr::kDataBits, LinkKind::kChoice, gesnpx::kDataBitsCodes,
     "number of data bits"},
    {"stopBits", "stop bits", atr::kStopBits, LinkKind::kChoice, gesnpx::kStopBitsCodes,
     "number of stop bits", "", "stop-bits"},
    {"lineType", "line type", atr::kLineType, LinkKind::kChoice, gesnpx::kLineTypeCodes,
     "line type"},
    {"rtsControl", "RTS control", atr::kRtsControl, LinkKind::kChoice, gesnpx::kRtsControlCodes,
     "RTS control"},
    {"ctsRequired", "CTS", atr::kCtsRequired, LinkKind::kChoice, gesnpx::kCtsCodes, "CTS setting"},
    {"timeout", "timeout", atr::kTimeout, LinkKind::kTenths, {}, "", "", "timeout"},
    {"pollTime", "poll time", atr::kPollTime, LinkKind::kTenths, {}, "", "", "poll"},
    {"idCount", "ID records", atr::kIdCount, LinkKind::kByte},
}};

// The member of the ID records, after the header's.
inline constexpr std::string_view kIdsMember = "ids";

// The bytes of the header a member of that kind stands for.
constexpr std::size_t BytesOf(LinkKind kind) {
  switch (kind) {
    case LinkKind::kByte:
    case LinkKind::kChoice:
    case LinkKind::kTenths:
      return 1;
    case LinkKind::kWord:
      return 2;
    case LinkKind::kBytes:
      return atr::kReservedSize;
    case LinkKind::kText:
      return atr::kTextFieldSize;
  }
  return 0;
}

constexpr bool CoversTheHeader() {
  std::size_t next = 0;
  for (const LinkField& field : kLinkFields) {
    if (field.offset != next || field.key == kIdsMember) {
      return false;
    }
    next += BytesOf(field.kind);
  }
  return next == atr::kHeaderSize;
}
static_assert(CoversTheHeader(), "one member for each field of the header, in file order");
