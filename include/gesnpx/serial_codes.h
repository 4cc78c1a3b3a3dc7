#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

// The codes an attributes file stores for its serial settings, each with the text the driver
// names it by, in the order a list shows them; a code outside a table is one the driver has no
// text for. The module checks when compiling that these are its helper library's own codes and
// texts, so a host that names a file's codes from here names them as the driver does.

#include <array>
#include <cstdint>
#include <string_view>

namespace gesnpx {

struct SerialCode {
  std::uint8_t code;
  std::string_view text;
};

// The rates the driver's dialog offers; the codes follow the order the rates were added in.
inline constexpr std::array<SerialCode, 7> kBaudRateCodes{{
    {8, "300"},
    {9, "600"},
    {0, "1200"},
    {1, "2400"},
    {2, "4800"},
    {3, "9600"},
    {4, "19200"},
}};
inline constexpr std::array<SerialCode, 3> kParityCodes{{{0, "None"}, {1, "Odd"}, {2, "Even"}}};
inline constexpr std::array<SerialCode, 2> kStopBitsCodes{{{0, "One"}, {1, "Two"}}};
inline constexpr std::array<SerialCode, 2> kDataBitsCodes{{{0, "7"}, {1, "8"}}};
inline constexpr std::array<SerialCode, 3> kLineTypeCodes{
    {{0, "RS-232"}, {1, "RS-422"}, {2, "RS-485"}}};
inline constexpr std::array<SerialCode, 3> kRtsControlCodes{
    {{0, "None"}, {1, "On send"}, {2, "Always"}}};
inline constexpr std::array<SerialCode, 2> kCtsCodes{{{0, "Not required"}, {1, "Required"}}};

}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
