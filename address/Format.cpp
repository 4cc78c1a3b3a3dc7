// The canonical address text: the ID prefix, "%", the type letters in upper case, the number
// padded to four digits, and "*" for word access to a bit type: "3-%M0017*".
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "address/AddressCodec.h"
#include "address/AddressNumber.h"
#include "gesnpx/exports.h"

namespace {

constexpr std::size_t kNumberDigits = 4;

constexpr std::size_t DecimalDigits(std::uint16_t value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10) {
    ++digits;
  }
  return digits;
}

// Only numbers within the limits are written, so the table bounds the text: '16-%I12273*'.
constexpr std::size_t LongestCanonicalText() {
  std::size_t longest = 0;
  for (const MemoryType& entry : kMemoryMap) {
    const std::size_t digits = std::max(kNumberDigits, DecimalDigits(entry.limit));
    const std::size_t length = DecimalDigits(kHighestId) + std::string_view("-%").size() +
                               entry.letters.size() + digits + (entry.bitType ? 1 : 0);
    longest = std::max(longest, length);
  }
  return longest;
}
static_assert(LongestCanonicalText() < kAddressTextSize, "room for the text and its terminator");

// Appends to the caller's buffer, one character at a time for the marks; Terminate ends the
// text where the appending stopped.
class TextWriter {
 public:
  explicit TextWriter(char* out) : next_(out) {}

  void Append(char character) { *next_++ = character; }

  void Append(std::string_view piece) {
    for (const char character : piece) {
      Append(character);
    }
  }

  // Decimal, zero-padded to minimumDigits; the standard conversion writes two digits a step.
  void AppendNumber(std::uint16_t value, std::size_t minimumDigits) {
    const std::size_t digits = DecimalDigits(value);
    for (std::size_t padding = digits; padding < minimumDigits; ++padding) {
      Append('0');
    }
    next_ = std::to_chars(next_, next_ + digits, value).ptr;
  }

  void Terminate() { *next_ = '\0'; }

 private:
  char* next_;
};

AddressFailure Rebuild(const AddressRecord& record, TextWriter& text) {
  const CompiledAddress* compiled = record.compiled;
  if (!compiled) {  // a record no parse has filled names no address
    return AddressMessage::kInvalidAddress;
  }
  if (compiled->id != kNoIdPrefix) {
    if (!IsValidId(compiled->id)) {
      return AddressMessage::kRebuildId;
    }
    text.AppendNumber(compiled->id, 1);
    text.Append(kIdSeparator);
  }
  const MEMORY_TYPE type = compiled->type;
  if (!IsKnownType(type)) {
    return AddressMessage::kRebuildType;
  }
  text.Append(kPercentForm);
  text.Append(kMemoryMap[type].letters);

  const bool bitType = IsBitType(type);
  const bool bitAccess = record.bitAccess != 0;
  const std::uint32_t number = NumberOf(*compiled);
  if (!IsAddress(type, number, bitAccess)) {
    return AddressMessage::kInvalidAddress;
  }
  text.AppendNumber(static_cast<std::uint16_t>(number), kNumberDigits);
  if (bitType && !bitAccess) {
    text.Append(kStar);
  }
  return std::nullopt;
}

}  // namespace

bool CAddressCodec::Format(const AddressRecord& record, char* out) {
  TextWriter text(out);
  const AddressFailure failure = Rebuild(record, text);
  text.Terminate();
  return failure ? Reject(*failure) : true;
}
