#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "gesnpx/exports.h"

// The buffer of a rebuilt text with guard bytes on both sides, to show that a rebuild writes
// nothing outside its kAddressTextSize bytes. Shared by the tests and the fuzz targets.
class GuardedText {
 public:
  GuardedText() { bytes_.fill(kGuard); }

  char* Out() { return bytes_.data() + kGuardSize; }

  // The text up to its terminator, or all kAddressTextSize bytes when there is none.
  std::string Text() const {
    const char* begin = bytes_.data() + kGuardSize;
    std::size_t length = 0;
    while (length < kAddressTextSize && begin[length] != '\0') {
      ++length;
    }
    return std::string(begin, length);
  }

  bool GuardsIntact() const {
    for (std::size_t index = 0; index < bytes_.size(); ++index) {
      const bool inside = index >= kGuardSize && index < kGuardSize + kAddressTextSize;
      if (!inside && bytes_[index] != kGuard) {
        return false;
      }
    }
    return true;
  }

  // The guards are intact and the text ends within its kAddressTextSize bytes.
  bool Intact() const { return GuardsIntact() && Text().size() < kAddressTextSize; }

 private:
  static constexpr std::size_t kGuardSize = 16;
  static constexpr char kGuard = 0x5A;
  std::array<char, kAddressTextSize + 2 * kGuardSize> bytes_;
};
