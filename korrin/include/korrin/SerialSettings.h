#pragma once

// The one table of each serial setting: every code the library has a value for, with the text
// that stands for it, in the order a list shows them. The library fills its baud-rate list from
// here; the driver's dialog and its hosts name the codes of a file from here. A new rate is a
// new enumerator and one row.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "korrin/Enums.h"

namespace gesnpx {
inline namespace v1 {

struct BaudRate {
  BAUD_ENUM value;
  const char* text;        // a list entry, which the platform takes NUL-terminated
  bool offeredBySeries90;  // the rates a Series 90 serial port supports
};

inline constexpr std::array<BaudRate, 10> kBaudRates{{
    {BAUD_300, "300", true},
    {BAUD_600, "600", true},
    {BAUD_1200, "1200", true},
    {BAUD_2400, "2400", true},
    {BAUD_4800, "4800", true},
    {BAUD_9600, "9600", true},
    {BAUD_19200, "19200", true},
    {BAUD_38400, "38400", false},
    {BAUD_57600, "57600", false},
    {BAUD_115200, "115200", false},
}};

// A code of one of the other settings and its text.
struct SerialChoice {
  std::uint8_t code;
  std::string_view text;
};

inline constexpr std::array<SerialChoice, 3> kParities{{
    {PARITY_NONE, "None"},
    {PARITY_ODD, "Odd"},
    {PARITY_EVEN, "Even"},
}};
inline constexpr std::array<SerialChoice, 2> kStopBits{{{STOP_ONE, "One"}, {STOP_TWO, "Two"}}};
inline constexpr std::array<SerialChoice, 2> kDataBits{{{DATA_7, "7"}, {DATA_8, "8"}}};
inline constexpr std::array<SerialChoice, 3> kLineTypes{{
    {LINE_RS232, "RS-232"},
    {LINE_RS422, "RS-422"},
    {LINE_RS485, "RS-485"},
}};
inline constexpr std::array<SerialChoice, 3> kRtsControls{{
    {RTS_NONE, "None"},
    {RTS_ON_SEND, "On send"},
    {RTS_ALWAYS, "Always"},
}};
inline constexpr std::array<SerialChoice, 2> kCtsSettings{{
    {CTS_NOT_REQUIRED, "Not required"},
    {CTS_REQUIRED, "Required"},
}};

// The rates a Series 90 port is offered, in the list's order, as choices.
inline constexpr auto kSeries90BaudRates = [] {
  constexpr std::size_t kCount = [] {
    std::size_t count = 0;
    for (const BaudRate& rate : kBaudRates) {
      count += rate.offeredBySeries90 ? 1 : 0;
    }
    return count;
  }();
  std::array<SerialChoice, kCount> offered{};
  std::size_t next = 0;
  for (const BaudRate& rate : kBaudRates) {
    if (rate.offeredBySeries90) {
      offered[next++] = {rate.value, rate.text};
    }
  }
  return offered;
}();

// Whether entries are the choices' texts, each at the position of its code: a list whose
// selection is the code.
constexpr bool ListsTheCodes(std::span<const SerialChoice> choices,
                             std::span<const std::string_view> entries) {
  if (entries.size() != choices.size()) {
    return false;
  }
  for (const SerialChoice& choice : choices) {
    if (choice.code >= entries.size() || entries[choice.code] != choice.text) {
      return false;
    }
  }
  return true;
}

}  // namespace v1
}  // namespace gesnpx
