#pragma once

// The PLC's memory map: the twelve memory types, their letters, class and limits, and the
// range of ID numbers. The parser, the range check and the rebuilder all read this one table.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Index of a memory type in kMemoryMap. Hosts keep compiled addresses, so the order is fixed.
using MEMORY_TYPE = std::uint32_t;

struct MemoryType {
  std::string_view letters;  // upper case, as parsed and as rebuilt
  bool bitType;              // addressed by bit; otherwise by word
  bool generalMemory;        // G, M, T and R: typeClass 0
  std::uint16_t limit;       // highest number, single-bit access (word types: any access)
};

inline constexpr std::array<MemoryType, 12> kMemoryMap{{
    {"I", true, false, 12288},
    {"Q", true, false, 12288},
    {"G", true, true, 7680},
    {"M", true, true, 12288},
    {"T", true, true, 256},
    {"S", true, false, 128},
    {"SA", true, false, 128},
    {"SB", true, false, 128},
    {"SC", true, false, 128},
    {"R", false, true, 16384},
    {"AI", false, false, 8192},
    {"AQ", false, false, 8192},
}};

// Word access to a bit type reads sixteen bits from the number on, so the last word starts
// fifteen bits below the single-bit limit.
inline constexpr std::uint16_t kWordAccessReach = 15;

constexpr bool IsKnownType(MEMORY_TYPE type) {
  return type < kMemoryMap.size();
}

constexpr bool IsBitType(MEMORY_TYPE type) {
  return IsKnownType(type) && kMemoryMap[type].bitType;
}

constexpr bool IsWordType(MEMORY_TYPE type) {
  return IsKnownType(type) && !kMemoryMap[type].bitType;
}

constexpr bool IsGeneralMemoryType(MEMORY_TYPE type) {
  return IsKnownType(type) && kMemoryMap[type].generalMemory;
}

// The highest number of a known type; bitAccess false is word access.
constexpr std::uint16_t UpperLimit(MEMORY_TYPE type, bool bitAccess) {
  const MemoryType& entry = kMemoryMap[type];
  return entry.bitType && !bitAccess ? entry.limit - kWordAccessReach : entry.limit;
}

constexpr bool IsInRange(MEMORY_TYPE type, std::uint32_t number, bool bitAccess) {
  return IsKnownType(type) && number >= 1 && number <= UpperLimit(type, bitAccess);
}

// Word access to a bit type starts on a byte: the number is 1 more than a multiple of 8.
inline constexpr std::uint32_t kBitsPerByte = 8;

constexpr bool StartsOnAByte(std::uint32_t number) {
  return number % kBitsPerByte == 1;
}

// Whether number names an address of the type with that access: within the limits and, for
// word access to a bit type, on a byte. The parse accepts exactly these, and the rebuild writes
// only these.
constexpr bool IsAddress(MEMORY_TYPE type, std::uint32_t number, bool bitAccess) {
  return (bitAccess || !IsBitType(type) || StartsOnAByte(number)) &&
         IsInRange(type, number, bitAccess);
}

// The marks of an address text, as parsed and as rebuilt: "3-%M0017*".
inline constexpr char kIdSeparator = '-';
inline constexpr char kPercentForm = '%';
inline constexpr char kStar = '*';

struct TypePrefix {
  MEMORY_TYPE type;
  std::uint8_t length;  // letters taken from the text, 1 or 2
};

constexpr char ToUpper(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

constexpr bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// The type whose letters begin text. The second character joins the candidate unless it is a
// digit or "*"; there is no fall-back from two letters to one.
constexpr std::optional<TypePrefix> ParseTypePrefix(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const bool twoLetters = text.size() > 1 && !IsDigit(text[1]) && text[1] != kStar;
  const std::array<char, 2> candidate{ToUpper(text[0]), twoLetters ? ToUpper(text[1]) : '\0'};
  const std::string_view letters(candidate.data(), twoLetters ? 2 : 1);
  for (MEMORY_TYPE type = 0; type < kMemoryMap.size(); ++type) {
    if (kMemoryMap[type].letters == letters) {
      return TypePrefix{type, static_cast<std::uint8_t>(letters.size())};
    }
  }
  return std::nullopt;
}

// ID numbers name the SNP-X ID slots of the attributes file; 255 stands for no ID prefix.
inline constexpr std::uint8_t kNoIdPrefix = 255;
inline constexpr std::uint8_t kLowestId = 1;
inline constexpr std::uint8_t kHighestId = 16;

constexpr bool IsValidId(std::uint32_t id) {
  return id >= kLowestId && id <= kHighestId;
}
