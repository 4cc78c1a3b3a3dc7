// The canonical address text: the ID prefix, "%", the type letters in upper case, the number
// padded to four digits, and "*" for word access to a bit type: "3-%M0017*". The prefix and
// the type's start are taken whole from tables made at compile time, and the number two digits
// at a time, so the rebuild neither counts digits nor copies letter by letter.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "address/AddressCodec.h"
#include "address/AddressNumber.h"
#include "gesnpx/exports.h"

using namespace gesnpx;  // the address language

namespace {

constexpr std::size_t kNumberDigits = 4;

constexpr std::size_t DecimalDigits(std::uint32_t value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10) {
    ++digits;
  }
  return digits;
}

// Up to four characters written as one block; what lies past the length is NUL and is
// written over by the next piece or the terminator.
struct Piece {
  std::array<char, 4> characters{};
  std::uint8_t length = 0;
};

constexpr Piece MakePiece(std::string_view text) {
  Piece piece;
  for (std::size_t index = 0; index < text.size(); ++index) {
    piece.characters[index] = text[index];
  }
  piece.length = static_cast<std::uint8_t>(text.size());
  return piece;
}

// "1-" to "16-", by ID number.
constexpr auto kIdPrefixes = [] {
  std::array<Piece, kHighestId + 1> prefixes{};
  for (std::uint8_t id = kLowestId; id <= kHighestId; ++id) {
    const std::array<char, 3> text{id < 10 ? static_cast<char>('0' + id) : '1',
                                   id < 10 ? kIdSeparator : static_cast<char>('0' + id - 10),
                                   kIdSeparator};
    prefixes[id] = MakePiece({text.data(), id < 10 ? 2u : 3u});
  }
  return prefixes;
}();

// "%" and the letters, by type.
constexpr auto kTypeStarts = [] {
  std::array<Piece, kMemoryMap.size()> starts{};
  for (MEMORY_TYPE type = 0; type < kMemoryMap.size(); ++type) {
    const std::string_view letters = kMemoryMap[type].letters;
    const std::array<char, 3> text{kPercentForm, letters[0],
                                   letters.size() > 1 ? letters[1] : '\0'};
    starts[type] = MakePiece({text.data(), 1 + letters.size()});
  }
  return starts;
}();

// "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<std::array<char, 2>, 100> pairs{};
  for (std::size_t value = 0; value < pairs.size(); ++value) {
    pairs[value] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  }
  return pairs;
}();

// Only numbers within the limits are written, so the table bounds the text: '16-%I12273*'.
constexpr std::uint16_t kHighestLimit = [] {
  std::uint16_t highest = 0;
  for (const MemoryType& entry : kMemoryMap) {
    highest = std::max(highest, entry.limit);
  }
  return highest;
}();
static_assert(DecimalDigits(kHighestLimit) <= kNumberDigits + 1, "one digit before the four");

constexpr std::size_t LongestCanonicalText() {
  std::size_t longest = 0;
  for (const MemoryType& entry : kMemoryMap) {
    const std::size_t digits = std::max(kNumberDigits, DecimalDigits(entry.limit));
    const std::size_t length = kIdPrefixes[kHighestId].length + 1 + entry.letters.size() + digits +
                               (entry.bitType ? 1 : 0);
    longest = std::max(longest, length);
  }
  return longest;
}
static_assert(LongestCanonicalText() < kAddressTextSize, "room for the text and its terminator");
static_assert(kIdPrefixes[kHighestId].length + sizeof(Piece::characters) <= kAddressTextSize,
              "room for the blocks of the prefix and the type");

// Appends to the caller's buffer; Terminate ends the text where the appending stopped.
class TextWriter {
 public:
  explicit TextWriter(char* out) : next_(out) {}

  void Append(const Piece& piece) {
    std::memcpy(next_, piece.characters.data(), piece.characters.size());
    next_ += piece.length;
  }

  void Append(char character) { *next_++ = character; }

  // Decimal, zero-padded to four digits; numbers within the limits have at most five.
  void AppendNumber(std::uint32_t value) {
    if (value >= 10000) {
      Append(static_cast<char>('0' + value / 10000));
      value %= 10000;
    }
    std::memcpy(next_, kDigitPairs[value / 100].data(), 2);
    std::memcpy(next_ + 2, kDigitPairs[value % 100].data(), 2);
    next_ += kNumberDigits;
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
    text.Append(kIdPrefixes[compiled->id]);
  }
  const MEMORY_TYPE type = compiled->type;
  if (!IsKnownType(type)) {
    return AddressMessage::kRebuildType;
  }
  text.Append(kTypeStarts[type]);

  const bool bitAccess = record.bitAccess != 0;
  const std::uint32_t number = NumberOf(*compiled);
  if (!IsAddress(type, number, bitAccess)) {
    return AddressMessage::kInvalidAddress;
  }
  text.AppendNumber(number);
  if (kTypeRules[type].bitType && !bitAccess) {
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
