#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "gesnpx/platform/base/Types.h"

// What plchost writes after a message's text in its readable lines: " (style 0x30, help 0)".
inline std::string MessageDetail(UINT style, UINT help) {
  std::array<char, 40> detail{};
  std::snprintf(detail.data(), detail.size(), " (style 0x%02x, help %u)", style, help);
  return detail.data();
}
