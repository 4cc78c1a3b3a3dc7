/*
 * Proves over the whole address space that validation and rebuild are each other's inverse. One
 * test starts from text: it types each documented address in one of three spellings, compiles it,
 * rebuilds it and compiles the canonical result again. The other starts from records, including
 * ones validation would not produce, and requires that whatever rebuilds is read back as the same
 * address. Both count failures and report the first ten, since a single fault could otherwise
 * produce a flood of output.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "address/AddressTest.h"

namespace {

// How a user may type an address: canonical, in lower case without padding, or number first.
enum class Spelling { kCanonical, kLowerCase, kNumberFirst };

std::string Spell(Spelling spelling, const std::string& prefix, const DocumentedType& type,
                  unsigned number, bool star) {
  std::array<char, 8> digits{};
  // to_chars writes no terminating zero, so the view's length comes from the end pointer it
  // returns. Eight characters are enough, as the largest documented number is 16384.
  const std::string_view decimal(
      digits.data(),
      static_cast<std::size_t>(
          std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr - digits.data()));
  std::string letters = type.letters;
  std::string text = prefix;
  switch (spelling) {
    case Spelling::kCanonical:
      text += '%';
      text += letters;
      // Pads to four digits, so 7 becomes 0007. The condition is needed because the sizes are
      // unsigned and 4 - 5 would become a huge count.
      text.append(decimal.size() < 4 ? 4 - decimal.size() : 0, '0');
      text += decimal;
      break;
    case Spelling::kLowerCase:
      for (char& letter : letters) {
        letter = static_cast<char>(letter - 'A' + 'a');
      }
      text += '%';
      text += letters;
      text += decimal;
      break;
    // This form has no percent sign: R5 is typed as "5R".
    case Spelling::kNumberFirst:
      text += decimal;
      text += letters;
      break;
  }
  if (star) {
    text += '*';
  }
  return text;
}

class RoundTripTest : public AddressTest {
 protected:
  // Validates the typed text, rebuilds it, and validates the canonical text again.
  void Check(const std::string& prefix, unsigned id, unsigned type, unsigned number, bool star) {
    const DocumentedType& documented = kDocumentedTypes[type];
    const bool bitType = documented.bitType;
    // Number 100 gives bit 99 % 16 = 3 for both kinds of type. %M0100 then has offset 96, rounded
    // down to sixteen, while %R0100 keeps the full offset 99 and merely repeats the low four bits
    // in its bit field.
    const unsigned bit = (number - 1) % 16;
    const unsigned offset = number - 1 - (bitType ? bit : 0);
    const AddressBytes bytes{id, type, offset >> 8, offset & 0xFF, bit};
    const unsigned typeClass = documented.generalMemory ? 0 : 1;
    // A star changes the access of bit types only; word types carry 0 with or without it.
    const unsigned bitAccess = bitType && !star ? 1 : 0;
    const std::string canonical = Spell(Spelling::kCanonical, prefix, documented, number, star);
    // The number picks the spelling by the enum's order. Starred numbers go up by 8, which is no
    // multiple of 3, so they also pass through all three: 1, 9 and 17 leave 1, 0 and 2.
    const std::string typed =
        Spell(static_cast<Spelling>(number % 3), prefix, documented, number, star);

    HostAddressRecord first;
    HostAddressRecord again;
    GuardedText out;
    // The order matters: a compiled address is read only after its validation has answered true,
    // and the rebuild needs the first record filled.
    const bool passed =
        Validate(first.record, typed.c_str()) && BytesOf(*first.record.compiled) == bytes &&
        first.record.typeClass == typeClass && first.record.bitAccess == bitAccess &&
        rebuild(&first.record, out.Out(), 0) && out.Text() == canonical && out.GuardsIntact() &&
        Validate(again.record, canonical.c_str()) && BytesOf(*again.record.compiled) == bytes &&
        again.record.typeClass == typeClass && again.record.bitAccess == bitAccess;
    if (!passed && ++failures_ <= 10) {
      ADD_FAILURE() << typed << " -> " << out.Text() << ", expected " << canonical;
    }
    ++checked_;
  }

  int failures_ = 0;
  long checked_ = 0;
};

TEST_F(RoundTripTest, EveryAddressRebuildsToItsCanonicalTextAndBack) {
  long expected = 0;
  // 0 is no valid ID, so it serves here for the address typed without one.
  for (unsigned id = 0; id <= 16; ++id) {
    const std::string prefix = id == 0 ? "" : std::to_string(id) + "-";
    const unsigned compiledId = id == 0 ? kNoId : id;
    for (unsigned type = 0; type < kDocumentedTypes.size(); ++type) {
      const DocumentedType& documented = kDocumentedTypes[type];
      for (unsigned number = 1; number <= documented.limit; ++number) {
        Check(prefix, compiledId, type, number, false);
        ++expected;
      }
      // Word access to a bit type starts on a byte, hence 1, 9, 17 and so on; for word types the
      // condition ends this loop at once.
      for (unsigned number = 1; documented.bitType && number <= documented.wordAccessLimit;
           number += 8) {
        Check(prefix, compiledId, type, number, true);
        ++expected;
      }
    }
  }
  EXPECT_EQ(failures_, 0);
  EXPECT_EQ(checked_, expected);
  EXPECT_TRUE(messages.Messages().empty());
}

// The number a record names: a bit type counts its bit into it, a word type does not.
unsigned NumberNamedBy(const AddressBytes& bytes) {
  // The bound matters because the sweep below also uses a type one past the table.
  const bool bitType = bytes[1] < kDocumentedTypes.size() && kDocumentedTypes[bytes[1]].bitType;
  return bytes[2] * 256 + bytes[3] + (bitType ? bytes[4] : 0) + 1;
}

// Whatever record a host hands over, a rebuild that answers true gives a text that validation
// accepts and that names the record's own address: ID, type, number and, for a bit type, the
// access. Every type (and one beyond them), offset, bit position and access; the IDs take
// turns.
TEST_F(AddressTest, EveryRecordThatRebuildsNamesItsOwnAddress) {
  constexpr std::array<unsigned, 4> kIds{kNoId, 1, 9, 16};
  int failures = 0;
  long rebuilt = 0;
  for (unsigned type = 0; type <= kDocumentedTypes.size(); ++type) {
    const bool bitType = type < kDocumentedTypes.size() && kDocumentedTypes[type].bitType;
    for (unsigned offset = 0; offset < 65536; ++offset) {
      for (unsigned bit = 0; bit < 16; ++bit) {
        for (const std::uint32_t bitAccess : {0u, 1u}) {
          // Rotating the IDs covers all four without making the sweep four times as long.
          const AddressBytes bytes{kIds[(offset + bit) % kIds.size()], type, offset >> 8,
                                   offset & 0xFF, bit};
          CompiledAddress compiled{
              static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
              static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]),
              static_cast<std::uint8_t>(bytes[4])};
          const AddressRecord record{&compiled, 1, bitAccess, 1, {}, {}};
          GuardedText out;
          if (!rebuildSilently(&record, out.Out(), 0)) {
            continue;
          }
          ++rebuilt;
          HostAddressRecord again;
          // Numbers are compared, not offset and bit, because one number can be split in several
          // ways: offset 24 with bit 0 and offset 16 with bit 8 are both 25, and validation gives
          // the second. The access is compared for bit types only, since validation sets 0 for a
          // word type whatever the record held.
          const bool named =
              validateSilently(&again.record, out.Text().c_str(), 0, 0, false, false) &&
              BytesOf(*again.record.compiled)[0] == bytes[0] &&
              BytesOf(*again.record.compiled)[1] == bytes[1] &&
              NumberNamedBy(BytesOf(*again.record.compiled)) == NumberNamedBy(bytes) &&
              (!bitType || again.record.bitAccess == bitAccess);
          if (!named && ++failures <= 10) {
            ADD_FAILURE() << bytes[0] << ' ' << type << ' ' << bytes[2] << ' ' << bytes[3] << ' '
                          << bit << " bitAccess " << bitAccess << " -> " << out.Text();
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  // Without this, a rebuild that refused everything would pass.
  EXPECT_GT(rebuilt, 0);
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
