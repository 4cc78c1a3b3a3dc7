#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/LanguageStandard.h"

// The driver's address language: the PLC's memory types, their letters, class and limits, the
// two kinds of access, the marks of an address text and the range of ID numbers. The module's
// parser, range check and rebuilder read this one table, and so does a host that tells a person
// of the addresses (plchost types, validate --explain).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gesnpx {

// Index of a memory type in kMemoryMap. Hosts keep compiled addresses, so the order is fixed.
using MEMORY_TYPE = std::uint32_t;

struct MemoryType {
  std::string_view letters;  // upper case, as parsed and as rebuilt
  bool bitType;              // addressed by bit; otherwise by word
  bool generalMemory;        // G, M, T and R: typeClass 0
  std::uint16_t limit;       // highest number, single-bit access (word types: any access)
};

inline constexpr auto kMemoryMap = std::to_array<MemoryType>({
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
});

// Word access to a bit type reads sixteen bits from the number on, so the last word starts
// fifteen bits below the single-bit limit; and it starts on a byte: the number is 1 more than
// a multiple of 8.
inline constexpr std::uint16_t kWordAccessReach = 15;
inline constexpr std::uint32_t kBitsPerByte = 8;

// What the parse, the range check and the rebuild read of a known type, packed from the map
// into eight bytes that one load reaches. Indexed by word access: false for single-bit access;
// a word type has the same rule for both.
struct TypeRule {
  std::array<std::uint16_t, 2> limit;     // the highest number
  std::array<std::uint8_t, 2> startMask;  // (number - 1) & startMask is 0 where access starts
  bool bitType;
  bool generalMemory;
};
static_assert(sizeof(TypeRule) == 8);

inline constexpr auto kTypeRules = [] {
  std::array<TypeRule, kMemoryMap.size()> rules{};
  for (MEMORY_TYPE type = 0; type < kMemoryMap.size(); ++type) {
    const MemoryType& entry = kMemoryMap[type];
    const auto wordLimit =
        static_cast<std::uint16_t>(entry.bitType ? entry.limit - kWordAccessReach : entry.limit);
    const auto byteStart = static_cast<std::uint8_t>(entry.bitType ? kBitsPerByte - 1 : 0);
    rules[type] = {{entry.limit, wordLimit}, {0, byteStart}, entry.bitType, entry.generalMemory};
  }
  return rules;
}();

constexpr bool IsKnownType(MEMORY_TYPE type) {
  return type < kMemoryMap.size();
}

constexpr bool IsBitType(MEMORY_TYPE type) {
  return IsKnownType(type) && kTypeRules[type].bitType;
}

constexpr bool IsWordType(MEMORY_TYPE type) {
  return IsKnownType(type) && !kTypeRules[type].bitType;
}

constexpr bool IsGeneralMemoryType(MEMORY_TYPE type) {
  return IsKnownType(type) && kTypeRules[type].generalMemory;
}

// The highest number of a known type; bitAccess false is word access.
constexpr std::uint16_t UpperLimit(MEMORY_TYPE type, bool bitAccess) {
  return kTypeRules[type].limit[!bitAccess];
}

constexpr bool IsInRange(MEMORY_TYPE type, std::uint32_t number, bool bitAccess) {
  return IsKnownType(type) && number >= 1 && number <= UpperLimit(type, bitAccess);
}

// Whether number names an address of a known type with that access: within the limits and,
// for word access to a bit type, on a byte. The parse accepts exactly these, and the rebuild
// writes only these. Number 0 wraps to the top and is out of every range.
constexpr bool IsAccessible(const TypeRule& rule, std::uint32_t number, bool wordAccess) {
  const std::uint32_t fromZero = number - 1;
  return fromZero < rule.limit[wordAccess] && (fromZero & rule.startMask[wordAccess]) == 0;
}

constexpr bool IsAddress(MEMORY_TYPE type, std::uint32_t number, bool bitAccess) {
  return IsKnownType(type) && IsAccessible(kTypeRules[type], number, !bitAccess);
}

// The type with these letters, or the first index past the map: the checks name types by their
// letters, so that a row added to the map moves none of them.
consteval MEMORY_TYPE TypeWithLetters(std::string_view letters) {
  MEMORY_TYPE type = 0;
  while (type < kMemoryMap.size() && kMemoryMap[type].letters != letters) {
    ++type;
  }
  return type;
}

static_assert([] {
  constexpr MEMORY_TYPE t = TypeWithLetters("T");
  constexpr MEMORY_TYPE r = TypeWithLetters("R");
  constexpr MEMORY_TYPE pastTheMap = TypeWithLetters("");
  return IsAddress(t, 256, true) && !IsAddress(t, 256, false) && IsAddress(t, 241, false) &&
         !IsAddress(t, 242, false) && IsAddress(t, 233, false) && !IsAddress(t, 0, true) &&
         IsAddress(r, 2, false) && IsAddress(r, 16384, true) && !IsAddress(r, 16385, false) &&
         !IsAddress(pastTheMap, 1, true) && !IsAddress(0, 65537, true);
}());

// The marks of an address text, as parsed and as rebuilt: "3-%M0017*".
inline constexpr char kIdSeparator = '-';
inline constexpr char kPercentForm = '%';
inline constexpr char kStar = '*';

struct TypePrefix {
  MEMORY_TYPE type;
  std::uint8_t length;  // letters taken from the text, 1 or 2
};

// The class of each character, as the parser looks it up: a letter is its place in the
// alphabet in either case (0 to 25), the rest are the classes below.
using CharacterClass = std::uint8_t;
inline constexpr CharacterClass kLetterClasses = 26;
inline constexpr CharacterClass kDigitClass = 26;
inline constexpr CharacterClass kStarClass = 27;
inline constexpr CharacterClass kSeparatorClass = 28;
inline constexpr CharacterClass kEndClass = 29;  // the terminator
inline constexpr CharacterClass kOtherClass = 30;

inline constexpr std::array<CharacterClass, 256> kCharacterClasses = [] {
  std::array<CharacterClass, 256> classes{};
  classes.fill(kOtherClass);
  for (CharacterClass letter = 0; letter < kLetterClasses; ++letter) {
    classes['A' + letter] = letter;
    classes['a' + letter] = letter;
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    classes[static_cast<unsigned char>(digit)] = kDigitClass;
  }
  classes[static_cast<unsigned char>(kStar)] = kStarClass;
  classes[static_cast<unsigned char>(kIdSeparator)] = kSeparatorClass;
  classes['\0'] = kEndClass;
  return classes;
}();

constexpr CharacterClass ClassOf(char character) {
  return kCharacterClasses[static_cast<unsigned char>(character)];
}

// The type named by the classes of a text's first two characters, or kNoType. The second
// character joins the first unless it is a digit, "*" or the end; there is no fall-back from
// two letters to one. Only letters make types, so any other first or second character that
// joins names none.
inline constexpr std::uint8_t kNoType = 0xFF;

inline constexpr auto kTypesByLetters = [] {
  // Rows of 32, which a shift reaches.
  std::array<std::array<std::uint8_t, 32>, kLetterClasses> types{};
  static_assert(kOtherClass < 32);
  for (auto& row : types) {
    row.fill(kNoType);
  }
  for (MEMORY_TYPE type = 0; type < kMemoryMap.size(); ++type) {
    const std::string_view letters = kMemoryMap[type].letters;
    auto& row = types[static_cast<std::size_t>(letters[0] - 'A')];
    if (letters.size() == 2) {
      row[static_cast<std::size_t>(letters[1] - 'A')] = static_cast<std::uint8_t>(type);
    } else {
      row[kDigitClass] = row[kStarClass] = row[kEndClass] = static_cast<std::uint8_t>(type);
    }
  }
  return types;
}();

// The first class must be checked to be a letter's first: the second character is only read
// after a first one that is not the end.
constexpr std::uint8_t TypeByLetters(CharacterClass first, CharacterClass second) {
  return kTypesByLetters[first][second];
}

// Letters the type took from the text: two when the second character joined.
constexpr std::uint8_t LettersTaken(CharacterClass second) {
  return second < kLetterClasses ? 2 : 1;
}

// The type whose letters begin text.
constexpr std::optional<TypePrefix> ParseTypePrefix(std::string_view text) {
  if (text.empty() || ClassOf(text[0]) >= kLetterClasses) {
    return std::nullopt;
  }
  const CharacterClass second = text.size() > 1 ? ClassOf(text[1]) : kEndClass;
  const std::uint8_t type = TypeByLetters(ClassOf(text[0]), second);
  if (type == kNoType) {
    return std::nullopt;
  }
  return TypePrefix{type, LettersTaken(second)};
}

static_assert(ParseTypePrefix("sa1")->type == TypeWithLetters("SA") &&
              ParseTypePrefix("S*")->type == TypeWithLetters("S") &&
              ParseTypePrefix("aQ")->length == 2 && !ParseTypePrefix("A1") &&
              !ParseTypePrefix("RX") && !ParseTypePrefix("S-"));

// ID numbers name the SNP-X ID slots of the attributes file; 255 stands for no ID prefix.
inline constexpr std::uint8_t kNoIdPrefix = 255;
inline constexpr std::uint8_t kLowestId = 1;
inline constexpr std::uint8_t kHighestId = 16;

constexpr bool IsValidId(std::uint32_t id) {
  return id >= kLowestId && id <= kHighestId;
}

}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
