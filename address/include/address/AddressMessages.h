#pragma once

// The codec's messages, byte for byte as users know them; the parser's and the rebuilder's
// texts differ in their wording.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

enum class AddressMessage : std::uint8_t {
  kParseId,
  kParseType,
  kInvalidAddress,
  kRebuildId,
  kRebuildType,
};

inline constexpr std::array<const char*, 5> kAddressMessageTexts{
    "Error T02_3:  Invalid Address  (Error in ID).",
    "Error T02_2:  Invalid Address Type",
    "Error T02_3:  Invalid Address",
    "Error T02_3:  Invalid Address (Invalid ID number)",
    "Error T02_2:  Invalid Address type",
};

// Exclamation icon and an OK button, no help context.
inline constexpr unsigned int kAddressMessageStyle = 0x30;
inline constexpr unsigned int kAddressMessageHelp = 0;

constexpr const char* MessageText(AddressMessage message) {
  return kAddressMessageTexts[static_cast<std::size_t>(message)];
}

// How a step of the parse or of the rebuild ends: nothing, or the message that stops it.
using AddressFailure = std::optional<AddressMessage>;
