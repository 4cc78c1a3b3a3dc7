// Address texts: an optional "N-" ID prefix, then the percent form ("%R0001", "%M0017*") or
// the number-first form ("100R", "5R7"). One pass over the characters, each looked up in the
// table of character classes, decides the prefix, the form, the type, the digits and the
// star. The steps that judge the whole text come first in the order of checks (the first "-"
// anywhere ends the ID text, the length of the remainder, a star before the end), so when the
// pass meets a character that its form does not allow, the rest of the text is read once more
// to find which step fails first. The branch weights lay out the percent form's way to a
// success as one straight run of code, since a jump taken costs more than an instruction; a
// failure and the other forms take the jumps.
#include <array>
#include <cstddef>
#include <cstring>

#include "address/AddressCodec.h"
#include "address/AddressNumber.h"
#include "gesnpx/platform/base/Contained.h"

using namespace gesnpx;  // the address language

namespace {

constexpr std::size_t kLongestRemainder = 12;
constexpr std::size_t kLongestNumber = 6;

// 1 to 6 digits; none wraps round to the most.
constexpr bool IsNumberLength(std::size_t length) {
  return length - 1 < kLongestNumber;
}

// A run of digits, copied as it is read, since the conversion reads NUL-terminated texts and
// the run is followed by more of the caller's text. Digits beyond the longest number are
// counted, not kept. The count stays in a local while the characters are stored, since a
// store of a character could alias it.
class DigitRun {
 public:
  const char* Read(const char* at) {
    std::size_t length = 0;
    for (; ClassOf(*at) == kDigitClass; ++at, ++length) {
      if (length <= kLongestNumber) {
        digits_[length] = *at;
      }
    }
    digits_[length <= kLongestNumber ? length : kLongestNumber] = '\0';
    length_ = length;
    return at;
  }

  std::size_t Length() const { return length_; }
  bool FitsANumber() const { return IsNumberLength(length_); }
  const char* Text() const { return digits_.data(); }

 private:
  std::array<char, kLongestNumber + 1> digits_;
  std::size_t length_ = 0;
};

struct ParsedAddress {
  std::uint8_t id = kNoIdPrefix;
  std::uint8_t type = 0;
  std::uint16_t number = 0;
  bool star = false;
};

class AddressReader {
 public:
  AddressReader(CKorrin& korrin, char* scratch) : korrin_(korrin), scratch_(scratch) {}

  AddressFailure Read(const char* text, ParsedAddress& address) {
    text_ = remainder_ = text;
    if (*text != kPercentForm) [[unlikely]] {
      DigitRun leading;
      const char* at = leading.Read(text);
      if (ClassOf(*at) != kSeparatorClass) {
        return ReadNumberFirstForm(leading, at, address);
      }
      if (const AddressFailure failure = ReadId(text, at, leading, address)) {
        return failure;
      }
      remainder_ = at + 1;
      if (*remainder_ != kPercentForm) {
        DigitRun number;
        return ReadNumberFirstForm(number, number.Read(remainder_), address);
      }
    }
    return ReadPercentForm(remainder_ + 1, address);
  }

 private:
  // The whole value counts, so that no ID text outside 1 to 16 can pass through its low bits.
  // Leading zeros do not count towards the length of a number.
  AddressFailure ReadId(const char* begin, const char* end, const DigitRun& digits,
                        ParsedAddress& address) {
    std::uint32_t value = 0;
    bool converted = false;
    if (digits.FitsANumber() && (*begin != '0' || digits.Length() == 1)) {
      converted = Convert(digits.Text(), value);
    } else {
      while (end - begin > 1 && *begin == '0') {
        ++begin;
      }
      DigitRun significant;
      significant.Read(begin);
      converted = significant.FitsANumber() && Convert(significant.Text(), value);
    }
    if (!converted || !IsValidId(value)) [[unlikely]] {
      return AddressMessage::kParseId;
    }
    address.id = static_cast<std::uint8_t>(value);
    return std::nullopt;
  }

  // "%", the type letters, a number text of 1 to 6 characters up to the end or a final star.
  AddressFailure ReadPercentForm(const char* at, ParsedAddress& address) {
    const CharacterClass first = ClassOf(*at);
    if (first >= kLetterClasses) [[unlikely]] {
      return FirstFailure(AddressMessage::kParseType);
    }
    const CharacterClass second = ClassOf(at[1]);
    const std::uint8_t type = TypeByLetters(first, second);
    if (type == kNoType) [[unlikely]] {
      return FirstFailure(AddressMessage::kParseType);
    }
    // The number text runs to the end or to a final star: without a star it is converted
    // where it stands, and only a number before a star is copied to end it.
    const char* const number = at + LettersTaken(second);
    std::size_t length = 0;
    while (length <= kLongestNumber && ClassOf(number[length]) == kDigitClass) {
      ++length;
    }
    const char* const end = number + length;
    if (!IsNumberLength(length)) [[unlikely]] {
      return FirstFailure(AddressMessage::kInvalidAddress);
    }
    if (*end == '\0') [[likely]] {
      return Take(type, number, false, address);
    }
    if (*end != kStar || end[1] != '\0') {
      return FirstFailure(AddressMessage::kInvalidAddress);
    }
    // The star and the NUL follow the digits, so from two digits on, a block of four can be
    // read from the first digit and, past four digits, one ending at the last: fixed moves in
    // place of a copy of the exact length, which would be a call.
    constexpr std::size_t kBlock = 4;
    std::array<char, kLongestNumber + 1> copy;
    if (length == 1) {
      copy[0] = number[0];
    } else {
      std::memcpy(copy.data(), number, kBlock);
      if (length > kBlock) {
        std::memcpy(copy.data() + length - kBlock, number + length - kBlock, kBlock);
      }
    }
    copy[length] = '\0';
    return Take(type, copy.data(), true, address);
  }

  // 1 to 6 digits, the type letters, then anything but a star before the end. Every other
  // remainder that does not begin with "%" fails here too.
  AddressFailure ReadNumberFirstForm(const DigitRun& number, const char* at,
                                     ParsedAddress& address) {
    const CharacterClass first = ClassOf(*at);
    const CharacterClass second = first < kLetterClasses ? ClassOf(at[1]) : kEndClass;
    const std::uint8_t type = first < kLetterClasses ? TypeByLetters(first, second) : kNoType;
    if (type == kNoType || !number.FitsANumber()) [[unlikely]] {
      return FirstFailure(AddressMessage::kInvalidAddress);
    }
    const char* rest = at + LettersTaken(second);
    bool star = *rest == kStar;
    if (rest[star ? 1 : 0] != '\0') {
      // What follows the letters is not read, but the whole-text steps still judge it.
      if (const AddressFailure failure = FirstFailure(std::nullopt, &star)) {
        return failure;
      }
    }
    return Take(type, number.Text(), star, address);
  }

  AddressFailure Take(std::uint8_t type, const char* number, bool star, ParsedAddress& address) {
    std::uint32_t value = 0;
    if (!Convert(number, value)) [[unlikely]] {
      return AddressMessage::kInvalidAddress;
    }
    address.type = type;
    address.number = static_cast<std::uint16_t>(value);
    address.star = star;
    return std::nullopt;
  }

  // The steps that read the whole text, in their order, then the failure of the form. A "-"
  // in a text without an ID prefix ends an ID text that is not a number, since a number
  // followed by the first "-" is the prefix. star, when given, tells whether the remainder
  // ends with one.
  AddressFailure FirstFailure(AddressFailure formFailure, bool* star = nullptr) const {
    const bool prefixed = remainder_ != text_;
    const char* firstStar = nullptr;
    const char* end = remainder_;
    for (; *end != '\0'; ++end) {
      if (*end == kIdSeparator && !prefixed) {
        return AddressMessage::kParseId;
      }
      if (*end == kStar && !firstStar) {
        firstStar = end;
      }
    }
    if (static_cast<std::size_t>(end - remainder_) > kLongestRemainder ||
        (firstStar && firstStar != end - 1)) {
      return AddressMessage::kInvalidAddress;
    }
    if (star) {
      *star = firstStar != nullptr;
    }
    return formFailure;
  }

  bool Convert(const char* number, std::uint32_t& value) {
    return korrin_.StringtoValue(number, &value, DATA_TYPE_UNSIGNED_DECIMAL, scratch_);
  }

  CKorrin& korrin_;
  char* scratch_;
  const char* text_ = nullptr;
  const char* remainder_ = nullptr;  // after the ID prefix, or the whole text
};

}  // namespace

bool CAddressCodec::Parse(const char* text, AddressRecord& record, char* scratch) {
  ParsedAddress address;
  AddressFailure failure = AddressReader(korrin_, scratch).Read(text, address);
  const TypeRule& rule = kTypeRules[address.type];
  // A star asks for word access, which a word type has anyway.
  if (!failure && !IsAccessible(rule, address.number, address.star)) {
    failure = AddressMessage::kInvalidAddress;
  }
  if (failure) [[unlikely]] {
    return Reject(*failure);
  }

  const CompiledAddress compiled = CompileNumber(address.id, address.type, address.number);
  const std::uint32_t typeClass = rule.generalMemory ? 0 : 1;
  const std::uint32_t bitAccess = rule.bitType && !address.star ? 1 : 0;
  CompiledAddress* const copy = gesnpx::Contained(
      nullptr, [&]() -> CompiledAddress* { return new CompiledAddress(compiled); });
  if (!copy) [[unlikely]] {
    return false;
  }
  record.compiled = copy;
  record.typeClass = typeClass;
  record.bitAccess = bitAccess;
  record.resolved = 1;
  return true;
}

// Here, beside the parse, so that the parse joins it and the call has one frame.
bool CAddressCodec::Validate(AddressRecord& record, const char* text, Checks checks,
                             bool showMessages, char* scratch) noexcept {
  CAddressCodec codec(showMessages);
  if (!codec.Parse(text, record, scratch)) {
    return false;
  }
  if (checks.checkClass && record.typeClass != checks.expectedClass) {
    return false;
  }
  return !checks.checkSize || FitsDataSize(record, checks.wordData);
}
