// Address texts: an optional "N-" ID prefix, then the percent form ("%R0001", "%M0017*") or
// the number-first form ("100R", "5R7").
#include <array>
#include <cstddef>
#include <string_view>

#include "address/AddressCodec.h"
#include "address/AddressNumber.h"

namespace {

constexpr std::size_t kLongestRemainder = 12;
constexpr std::size_t kLongestNumber = 6;

struct ParsedAddress {
  std::uint8_t id = kNoIdPrefix;
  MEMORY_TYPE type = 0;
  std::uint16_t number = 0;
  bool star = false;

  // Single-bit access; a star selects word access, which every word type has anyway.
  bool BitAccess() const { return IsBitType(type) && !star; }
};

std::string_view WithoutLeadingZeros(std::string_view text) {
  while (text.size() > 1 && text.front() == '0') {
    text.remove_prefix(1);
  }
  return text;
}

std::size_t LeadingDigits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[count])) {
    ++count;
  }
  return count;
}

std::string_view Between(const char* begin, const char* end) {
  return {begin, static_cast<std::size_t>(end - begin)};
}

struct TextMarks {
  const char* separator = nullptr;  // the first "-"
  const char* remainder = nullptr;  // what follows it, or the whole text
  const char* star = nullptr;       // the first "*" of the remainder
  const char* end = nullptr;
};

// One pass over the text, which is short, rather than one search for each mark. The marks
// are kept in locals: stores to the struct could alias the characters read.
TextMarks Mark(const char* text) {
  const char* separator = nullptr;
  const char* star = nullptr;
  const char* end = text;
  for (; *end != '\0'; ++end) {
    if (*end == kIdSeparator && !separator) {
      separator = end;
      star = nullptr;  // a star before it belongs to the ID text
    } else if (*end == kStar && !star) {
      star = end;
    }
  }
  return {separator, separator ? separator + 1 : text, star, end};
}

class AddressReader {
 public:
  AddressReader(CKorrin& korrin, char* scratch) : korrin_(korrin), scratch_(scratch) {}

  AddressFailure Read(const char* text, ParsedAddress& address) {
    const TextMarks marks = Mark(text);
    if (marks.separator) {
      if (const AddressFailure failure = ReadId(Between(text, marks.separator), address)) {
        return failure;
      }
    }
    const std::string_view remainder = Between(marks.remainder, marks.end);
    if (remainder.size() > kLongestRemainder) {
      return AddressMessage::kInvalidAddress;
    }
    if (marks.star && marks.star != marks.end - 1) {
      return AddressMessage::kInvalidAddress;
    }
    address.star = marks.star != nullptr;
    if (remainder.starts_with(kPercentForm)) {
      return ReadPercentForm(remainder, address);
    }
    return ReadNumberFirstForm(remainder, address);
  }

 private:
  // The whole value counts, so that no ID text outside 1 to 16 can pass through its low bits.
  AddressFailure ReadId(std::string_view idText, ParsedAddress& address) {
    std::uint32_t value = 0;
    if (!Convert(WithoutLeadingZeros(idText), value) || !IsValidId(value)) {
      return AddressMessage::kParseId;
    }
    address.id = static_cast<std::uint8_t>(value);
    return std::nullopt;
  }

  AddressFailure ReadPercentForm(std::string_view remainder, ParsedAddress& address) {
    const std::string_view afterPercent = remainder.substr(1);
    const std::optional<TypePrefix> prefix = ParseTypePrefix(afterPercent);
    if (!prefix) {
      return AddressMessage::kParseType;
    }
    std::string_view number = afterPercent.substr(prefix->length);
    if (address.star) {
      number.remove_suffix(1);
    }
    if (number.empty() || number.size() > kLongestNumber) {
      return AddressMessage::kInvalidAddress;
    }
    address.type = prefix->type;
    return ReadNumber(number, address);
  }

  AddressFailure ReadNumberFirstForm(std::string_view remainder, ParsedAddress& address) {
    const std::size_t digits = LeadingDigits(remainder);
    if (digits == 0 || digits > kLongestNumber) {
      return AddressMessage::kInvalidAddress;
    }
    if (const AddressFailure failure = ReadNumber(remainder.substr(0, digits), address)) {
      return failure;
    }
    const std::optional<TypePrefix> prefix = ParseTypePrefix(remainder.substr(digits));
    if (!prefix) {
      return AddressMessage::kInvalidAddress;
    }
    address.type = prefix->type;
    return std::nullopt;
  }

  AddressFailure ReadNumber(std::string_view number, ParsedAddress& address) {
    std::uint32_t value = 0;
    if (!Convert(number, value)) {
      return AddressMessage::kInvalidAddress;
    }
    address.number = static_cast<std::uint16_t>(value);
    return std::nullopt;
  }

  // The conversion reads NUL-terminated texts, so each piece is handed over as a copy. A
  // longer piece (an ID text without its leading zeros) cannot be a number of 1 to 16.
  bool Convert(std::string_view piece, std::uint32_t& value) {
    if (piece.size() > kLongestNumber) {
      return false;
    }
    std::array<char, kLongestNumber + 1> copy{};
    piece.copy(copy.data(), piece.size());
    return korrin_.StringtoValue(copy.data(), &value, DATA_TYPE_UNSIGNED_DECIMAL, scratch_);
  }

  CKorrin& korrin_;
  char* scratch_;
};

}  // namespace

bool CAddressCodec::Parse(const char* text, AddressRecord& record, char* scratch) {
  ParsedAddress address;
  AddressFailure failure = AddressReader(korrin_, scratch).Read(text, address);
  if (!failure && !IsAddress(address.type, address.number, address.BitAccess())) {
    failure = AddressMessage::kInvalidAddress;
  }
  if (failure) {
    return Reject(*failure);
  }

  compiled_ = CompileNumber(address.id, address.type, address.number);
  typeClass_ = IsGeneralMemoryType(address.type) ? 0 : 1;
  record.compiled = new CompiledAddress(compiled_);
  record.typeClass = typeClass_;
  record.bitAccess = address.BitAccess() ? 1 : 0;
  record.resolved = 1;
  return true;
}
