/*
 * One regex match splits an address text into ID, type, number and star; the range checks that the
 * pattern leaves open then run on the captured groups, and the first to fail ends the call. The
 * helpers turn captures into a number and an index into kMemoryMap, from which the record is
 * filled last.
 */
#include "RegexPeer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string_view>

#include "gesnpx/address_map.h"

using namespace gesnpx;  // the address language

namespace {

// 1: ID text; 2, 3: type and number of the percent form; 4, 5: number and type of the
// number-first form, whose one-letter type stands before a digit, a star or the end; 6: star.
const std::regex& AddressPattern() {
  // Built on the first call and reused. The [^*]* lets other text follow a number-first type:
  // 100SA7 gives 100 and SA.
  static const std::regex pattern(
      R"(^(?:([0-9]+)-)?(?:%(SA|SB|SC|AI|AQ|[IQGMTSR])([0-9]{1,6})|)"
      R"(([0-9]{1,6})(SA|SB|SC|AI|AQ|[IQGMTSR](?=[0-9*]|$))[^*]*)(\*)?$)",
      std::regex::ECMAScript | std::regex::icase | std::regex::optimize);
  return pattern;
}

// Also false for a value beyond 32 bits, which the ID's unbounded run of digits can hold.
bool ReadNumber(const std::csub_match& digits, std::uint32_t& value) {
  const auto [end, error] = std::from_chars(digits.first, digits.second, value);
  return error == std::errc{} && end == digits.second;
}

int TypeOf(const std::csub_match& letters) {
  // The pattern captures at most two letters, so a zero is left to end the text.
  std::array<char, 3> upper{};
  for (std::size_t index = 0; index < static_cast<std::size_t>(letters.length()); ++index) {
    const char letter = letters.first[index];
    upper[index] = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  }
  for (std::size_t type = 0; type < kMemoryMap.size(); ++type) {
    if (kMemoryMap[type].letters == std::string_view(upper.data())) {
      return static_cast<int>(type);
    }
  }
  return -1;
}

}  // namespace

bool ValidateWithRegex(AddressRecord& record, const char* text) {
  std::cmatch match;
  if (!std::regex_match(text, match, AddressPattern())) {
    return false;
  }
  std::uint32_t id = 255;
  if (match[1].matched && (!ReadNumber(match[1], id) || id < 1 || id > 16)) {
    return false;
  }
  // Steps over the dash, so the twelve characters allowed below exclude the ID prefix.
  const char* remainder = match[1].matched ? match[1].second + 1 : text;
  if (std::strlen(remainder) > 12) {
    return false;
  }
  const bool percentForm = match[2].matched;
  std::uint32_t number = 0;
  if (!ReadNumber(match[percentForm ? 3 : 4], number) || number > 65535) {
    return false;
  }
  const int type = TypeOf(match[percentForm ? 2 : 5]);
  if (type < 0) {
    return false;
  }
  // The limits are the driver's own, so that both parsers accept the same language.
  const MemoryType& entry = kMemoryMap[static_cast<std::size_t>(type)];
  const bool star = match[6].matched;
  const bool bitAccess = entry.bitType && !star;
  const std::uint32_t limit =
      entry.bitType && star ? entry.limit - std::uint32_t{kWordAccessReach} : entry.limit;
  // With a star, a bit type must begin on a group of eight: 1, 9 and 17 pass, 8 does not.
  if ((entry.bitType && star && number % 8 != 1) || number < 1 || number > limit) {
    return false;
  }
  const auto bit = static_cast<std::uint8_t>((number - 1) % 16);
  // Number 20 of a bit type gives bit 3 and offset 16; number 300 of another type gives offset
  // 299, stored as 1 and 43.
  const std::uint32_t offset = number - 1 - (entry.bitType ? bit : 0u);
  // The caller must delete this; a pointer already in the record is overwritten, not freed.
  record.compiled = new CompiledAddress{
      static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(type),
      static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset & 0xFF), bit};
  record.typeClass = entry.generalMemory ? 0 : 1;
  record.bitAccess = bitAccess ? 1 : 0;
  record.resolved = 1;
  return true;
}
