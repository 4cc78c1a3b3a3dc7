/*
 * Turns an address result into words: what a compiled address names, or which rule a refused text
 * breaks. RuleBroken splits off the ID, checks the length and the star, then hands the rest to
 * PercentFormRule or NumberFirstRule; both end in CheckNumber once type and number can be read.
 * The first rule found broken is the answer, so later checks may count on earlier ones. The
 * callback passes travels along the whole way, and a suggestion is kept only when it accepts the
 * text.
 */
#include "commands/AddressExplain.h"

#include <algorithm>
#include <charconv>

#include "JsonText.h"
#include "commands/MemoryTypes.h"

using namespace gesnpx;  // the address language

namespace {

constexpr std::size_t kLongestRemainder = 12;
constexpr std::size_t kLongestNumber = 6;

// A digit as the codec's parse classes it.
bool IsDigit(char character) {
  return kCharacterClasses[static_cast<unsigned char>(character)] == kDigitClass;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// UINT32_MAX stands for no value: an empty text, a character that is no digit, or a number past 32
// bits, such as 9999999999.
std::uint32_t ValueOf(std::string_view digits) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : UINT32_MAX;
}

std::string TypeList() {
  std::string list;
  for (const MemoryType& type : kMemoryMap) {
    list.append(list.empty() ? "" : ", ").append(type.letters);
  }
  return list;
}

// The percent form of an address, its number with at least four digits.
std::string PercentForm(std::string_view idPrefix, std::string_view letters, std::uint32_t number,
                        bool star) {
  std::string digits = std::to_string(number);
  // 7 becomes 0007 and 12345 stays as it is; the size is compared first because 4 - size() would
  // wrap for longer numbers.
  digits.insert(0, digits.size() < 4 ? 4 - digits.size() : 0, '0');
  return std::string(idPrefix) + "%" + std::string(letters) + digits + (star ? "*" : "");
}

// A type and a number that read as an address: what about the number breaks a rule.
BrokenRule CheckNumber(std::string_view idPrefix, MEMORY_TYPE type, std::uint32_t number, bool star,
                       const std::function<bool(const std::string&)>& passes) {
  const std::string_view letters = kMemoryMap[type].letters;
  const bool bitAccess = IsBitType(type) && !star;
  const NumberRange range = RangeOf(type, bitAccess);
  const auto suggest = [&](std::uint32_t fixed) -> std::optional<std::string> {
    const std::string text = PercentForm(idPrefix, letters, fixed, star);
    return passes(text) ? std::optional(text) : std::nullopt;
  };
  // Zero has to go first: number - 1 below is unsigned and would wrap.
  if (number == 0) {
    return {"numbers start at 1", suggest(1)};
  }
  // Word access to a bit type must start at the first bit of a byte, so the suggestion falls back
  // to it: 12 becomes 12 - 11 % 8 = 9.
  if (!bitAccess && IsBitType(type) && (number - 1) % kBitsPerByte != 0) {
    return {"word access to " + std::string(letters) + " starts at 1, 9, 17, …",
            suggest(number - (number - 1) % kBitsPerByte)};
  }
  if (number > range.last) {
    return {std::string(bitAccess || !IsBitType(type) ? "" : "word access to ") +
                std::string(letters) + " ends at " + std::to_string(range.last),
            std::nullopt};
  }
  return {"no rule of plchost explains why the module refused it", std::nullopt};
}

BrokenRule PercentFormRule(std::string_view idPrefix, std::string_view form, bool star,
                           const std::function<bool(const std::string&)>& passes) {
  const std::string_view afterPercent = form.substr(1);
  const std::optional<TypePrefix> prefix = ParseTypePrefix(afterPercent);
  if (afterPercent.empty()) {
    return {"a memory type follows '%', as in '%R0001'", std::nullopt};
  }
  if (!prefix) {
    // The letters the parser took for a type: two unless a digit or '*' ends the first.
    const bool twoLetters =
        afterPercent.size() > 1 && !IsDigit(afterPercent[1]) && afterPercent[1] != kStar;
    return {"no memory type '" + JsonText(afterPercent.substr(0, twoLetters ? 2 : 1)) +
                "'; the types are " + TypeList(),
            std::nullopt};
  }
  std::string_view number = afterPercent.substr(prefix->length);
  // RuleBroken lets a star through only as the last character, so dropping one character is
  // enough.
  if (star) {
    number.remove_suffix(1);
  }
  if (number.empty()) {
    return {"a number follows the memory type, as in '%" +
                std::string(kMemoryMap[prefix->type].letters) + "0001'",
            std::nullopt};
  }
  if (!AllDigits(number)) {
    return {"the number has digits only", std::nullopt};
  }
  // Too many digits may be leading zeros: %R0000001 has the value 1 and gets %R0001 if the module
  // takes it. A value above 65535 gets no suggestion, and neither does one that overflows, as
  // ValueOf then returns UINT32_MAX.
  if (number.size() > kLongestNumber) {
    std::optional<std::string> suggestion;
    if (const std::uint32_t value = ValueOf(number); value <= UINT16_MAX) {
      const std::string text = PercentForm(idPrefix, kMemoryMap[prefix->type].letters, value, star);
      suggestion = passes(text) ? std::optional(text) : std::nullopt;
    }
    return {"a number has at most 6 digits", suggestion};
  }
  return CheckNumber(idPrefix, prefix->type, ValueOf(number), star, passes);
}

// For texts without '%': the digits come first, then the type, as in 100R. A suggestion is still
// given in the percent form, so 0R leads to %R0001.
BrokenRule NumberFirstRule(std::string_view idPrefix, std::string_view form, bool star,
                           const std::function<bool(const std::string&)>& passes) {
  const auto digits =
      static_cast<std::size_t>(std::find_if_not(form.begin(), form.end(), IsDigit) - form.begin());
  // A text such as R0001 only lacks the '%', so that is tried with the ID put back in front.
  if (digits == 0) {
    const std::string withPercent = std::string(idPrefix) + "%" + std::string(form);
    return {
        "an address begins with '%' and the memory type, as in '%R0001', or with the number, "
        "as in '1R'",
        passes(withPercent) ? std::optional(withPercent) : std::nullopt};
  }
  if (digits > kLongestNumber) {
    return {"a number has at most 6 digits", std::nullopt};
  }
  const std::optional<TypePrefix> prefix = ParseTypePrefix(form.substr(digits));
  if (!prefix) {
    return {"the number is followed by a memory type, as in '100R'; the types are " + TypeList(),
            std::nullopt};
  }
  return CheckNumber(idPrefix, prefix->type, ValueOf(form.substr(0, digits)), star, passes);
}

}  // namespace

// The range is asked for with the same bitAccess that is reported, because the last number and the
// step can differ between bit and word access to one type.
AddressMeaning Meaning(const CompiledAddress& compiled, bool bitAccess) {
  const MEMORY_TYPE type = compiled.type;
  const NumberRange range = RangeOf(type, bitAccess);
  return {std::string(kMemoryMap[type].letters),
          std::string(kMemoryTypeNames[type].name),
          std::string(Holds(type)),
          bitAccess,
          range.first,
          range.last,
          range.step,
          compiled.id == kNoIdPrefix
              ? "no ID: the link's default SNP-X ID"
              : "ID " + std::to_string(compiled.id) + ": the SNP-X ID string of slot " +
                    std::to_string(compiled.id) + " of the attributes file"};
}

BrokenRule RuleBroken(std::string_view text,
                      const std::function<bool(const std::string&)>& passes) {
  std::string_view idPrefix;
  std::string_view form = text;
  // The first '-' decides: whatever precedes it must be an ID, so -1R is refused for its empty ID
  // and %R-1 for having %R there.
  if (const std::size_t separator = text.find(kIdSeparator); separator != std::string_view::npos) {
    const std::string_view id = text.substr(0, separator);
    if (!AllDigits(id) || !IsValidId(ValueOf(id))) {
      return {"an ID before '-' is a number from 1 to 16", std::nullopt};
    }
    // The prefix keeps its '-' so that suggestions can be joined to it: 2-%R0 leads to 2-%R0001.
    idPrefix = text.substr(0, separator + 1);
    form = text.substr(separator + 1);
  }
  if (form.size() > kLongestRemainder) {
    return {"an address has at most 12 characters after its ID", std::nullopt};
  }
  const std::size_t star = form.find(kStar);
  // find gives the first star, so a second one, as in %R1**, is refused here too.
  if (star != std::string_view::npos && star + 1 != form.size()) {
    return {"'*', for word access, comes only at the end", std::nullopt};
  }
  const bool starred = star != std::string_view::npos;
  return form.starts_with(kPercentForm) ? PercentFormRule(idPrefix, form, starred, passes)
                                        : NumberFirstRule(idPrefix, form, starred, passes);
}

std::string Describe(const AddressMeaning& meaning) {
  std::string numbers =
      "numbers " + std::to_string(meaning.first) + " to " + std::to_string(meaning.last);
  if (meaning.step > 1) {
    numbers += " every " + std::to_string(meaning.step) + " (1, 9, 17, …)";
  }
  return "%" + meaning.letters + " " + meaning.name + " (" + meaning.holds + "), " +
         (meaning.bitAccess ? "bit" : "word") + " access, " + numbers + "; " + meaning.id;
}

std::string Describe(const BrokenRule& broken) {
  return broken.rule + (broken.suggestion ? "; try '" + JsonText(*broken.suggestion) + "'" : "");
}
