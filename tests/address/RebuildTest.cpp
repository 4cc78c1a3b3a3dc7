/*
 * Checks how a compiled address is turned back into text, through the plain and the silent
 * rebuild. A table of records fixes text, result and message, and the later tests sweep the fields
 * beyond their limits through the silent entry point. The text grows from left to right as ID and
 * dash, percent sign with type letters, number, then a star for word access to a bit type. A bad
 * field ends it there, so the buffer left by a failure tells which field was refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "address/AddressTest.h"

namespace {

// The ID is judged before the type: a record with ID 254 and type 12 has both wrong and gives this
// message.
constexpr const char* kIdMessage = "Error T02_3:  Invalid Address (Invalid ID number)";
constexpr const char* kTypeMessage = "Error T02_2:  Invalid Address type";
constexpr const char* kAddressMessage = "Error T02_3:  Invalid Address";

struct RebuildCase {
  // In the order ID, type, offset high, offset low, bit. The number is high * 256 + low + 1, and a
  // bit type adds its bit as well.
  AddressBytes bytes;
  // Zero asks for word access and any other value for bit access, so 5 gives "%I0001" without a
  // star.
  std::uint32_t bitAccess;
  const char* text;     // what the buffer holds afterwards
  const char* message;  // nullptr: the rebuild succeeds
  friend void PrintTo(const RebuildCase& rebuild, std::ostream* out) {
    for (const unsigned byte : rebuild.bytes) {
      *out << byte << ' ';
    }
    *out << "bitAccess " << rebuild.bitAccess;
  }
};

// The casts are needed because the braces refuse to narrow from unsigned. A case value above 255
// would be cut here and then fail the comparison of the bytes after the call.
CompiledAddress Compiled(const AddressBytes& bytes) {
  return {static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
          static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]),
          static_cast<std::uint8_t>(bytes[4])};
}

class RebuildTest : public AddressTest, public testing::WithParamInterface<RebuildCase> {};

// The entry point that shows messages first, since the silent one turns them off for as long
// as the module stays loaded; the third argument takes values of every size.
struct RebuildCall {
  const char* entry;
  std::uint32_t ignored;
  bool showsMessages;
};

constexpr std::array kRebuildCalls{
    RebuildCall{"ReBuildAddress", 0, true},
    RebuildCall{"ReBuildAddressWithOutMsg", 1, false},
    RebuildCall{"ReBuildAddressWithOutMsg", 12, false},
    RebuildCall{"ReBuildAddressWithOutMsg", 0xFFFFFFFF, false},
};

TEST_P(RebuildTest, WritesTheCanonicalTextOrStopsWithItsMessageWhateverTheThirdArgument) {
  const RebuildCase& expected = GetParam();
  for (const RebuildCall& call : kRebuildCalls) {
    SCOPED_TRACE(std::string(call.entry) + " " + std::to_string(call.ignored));
    const auto function = Export<ReBuildAddressFunction>(call.entry);
    messages.Clear();
    CompiledAddress compiled = Compiled(expected.bytes);
    AddressRecord record{};
    record.compiled = &compiled;
    record.bitAccess = expected.bitAccess;
    // Validation fills these two fields with 0 or 1 and with 1. Other values show that the rebuild
    // neither depends on them nor resets them.
    record.typeClass = 7;
    record.resolved = 9;

    GuardedText out;
    std::memset(out.Out(), 'x', kAddressTextSize);  // what the buffer held does not matter
    // A case without a message is one that succeeds, so the pointer also gives the expected
    // result.
    EXPECT_EQ(function(&record, out.Out(), call.ignored), expected.message == nullptr);
    EXPECT_EQ(out.Text(), expected.text);
    EXPECT_TRUE(out.GuardsIntact());
    const std::vector<ShownMessage> shown =
        call.showsMessages && expected.message
            ? std::vector<ShownMessage>{{expected.message, kMessageStyle, 0}}
            : std::vector<ShownMessage>{};
    EXPECT_EQ(messages.Messages(), shown);

    EXPECT_EQ(BytesOf(compiled), expected.bytes) << "the record is read only";
    EXPECT_EQ(record.compiled, &compiled);
    EXPECT_EQ(record.typeClass, 7u);
    EXPECT_EQ(record.bitAccess, expected.bitAccess);
    EXPECT_EQ(record.resolved, 9u);
  }
}

// {16, 11, 31, 255, 15} is a word type, so its bit is left out: 31 * 256 + 255 + 1 = 8192. {255,
// 0, 47, 240, 15} is a bit type: 12272 + 15 + 1 = 12288, the last %I. With word access, offset
// plus bit must be a multiple of 8: 96 + 8 = 104 gives "%SA0105*", while 96 + 15 = 111 is refused
// although 112 is below the limit of 113. A bit above 15 still counts, so bit 200 gives "%I0201".
constexpr std::array kRebuildCases{
    RebuildCase{{kNoId, 0, 0, 0, 8}, 0, "%I0009*", nullptr},
    RebuildCase{{kNoId, 9, 0, 4, 4}, 0, "%R0005", nullptr},
    RebuildCase{{kNoId, 9, 0, 99, 3}, 0, "%R0100", nullptr},
    RebuildCase{{kNoId, 0, 0, 0, 0}, 1, "%I0001", nullptr},
    RebuildCase{{3, 3, 0, 16, 0}, 0, "3-%M0017*", nullptr},
    RebuildCase{{3, 3, 0, 16, 0}, 1, "3-%M0017", nullptr},
    RebuildCase{{16, 11, 31, 255, 15}, 0, "16-%AQ8192", nullptr},
    RebuildCase{{kNoId, 9, 63, 255, 15}, 0, "%R16384", nullptr},
    RebuildCase{{kNoId, 4, 0, 240, 15}, 1, "%T0256", nullptr},
    RebuildCase{{kNoId, 9, 0, 0, 7}, 0, "%R0001", nullptr},
    RebuildCase{{kNoId, 9, 0, 0, 0}, 1, "%R0001", nullptr},
    RebuildCase{{kNoId, 0, 0, 0, 0}, 5, "%I0001", nullptr},
    RebuildCase{{kNoId, 0, 0, 0, 200}, 1, "%I0201", nullptr},
    RebuildCase{{16, 0, 47, 240, 0}, 0, "16-%I12273*", nullptr},
    RebuildCase{{16, 6, 0, 112, 0}, 0, "16-%SA0113*", nullptr},
    RebuildCase{{1, 10, 0, 0, 0}, 0, "1-%AI0001", nullptr},
    RebuildCase{{17, 0, 0, 0, 0}, 1, "", kIdMessage},
    RebuildCase{{0, 0, 0, 0, 0}, 1, "", kIdMessage},
    RebuildCase{{254, 12, 0, 0, 0}, 1, "", kIdMessage},
    RebuildCase{{3, 12, 0, 0, 0}, 1, "3-", kTypeMessage},
    RebuildCase{{kNoId, 255, 0, 0, 0}, 1, "", kTypeMessage},
    RebuildCase{{kNoId, 4, 0, 240, 15}, 0, "%T", kAddressMessage},
    RebuildCase{{3, 4, 1, 0, 0}, 1, "3-%T", kAddressMessage},
    RebuildCase{{kNoId, 0, 255, 255, 0}, 1, "%I", kAddressMessage},
    RebuildCase{{16, 7, 0, 128, 0}, 1, "16-%SB", kAddressMessage},
    RebuildCase{{kNoId, 11, 32, 0, 0}, 0, "%AQ", kAddressMessage},
    RebuildCase{{kNoId, 0, 47, 240, 15}, 1, "%I12288", nullptr},
    RebuildCase{{kNoId, 0, 47, 240, 16}, 1, "%I", kAddressMessage},
    RebuildCase{{kNoId, 0, 255, 255, 1}, 1, "%I", kAddressMessage},
    RebuildCase{{kNoId, 0, 255, 255, 2}, 1, "%I", kAddressMessage},
    RebuildCase{{5, 4, 255, 240, 31}, 1, "5-%T", kAddressMessage},
    RebuildCase{{kNoId, 0, 0, 0, 1}, 0, "%I", kAddressMessage},
    RebuildCase{{3, 4, 0, 0, 7}, 0, "3-%T", kAddressMessage},
    RebuildCase{{kNoId, 6, 0, 96, 15}, 0, "%SA", kAddressMessage},
    RebuildCase{{kNoId, 6, 0, 96, 8}, 0, "%SA0105*", nullptr},
    RebuildCase{{kNoId, 0, 0, 0, 200}, 0, "%I0201*", nullptr},
    RebuildCase{{kNoId, 9, 0, 1, 1}, 0, "%R0002", nullptr},
    RebuildCase{{kNoId, 0, 0, 0, 1}, 1, "%I0002", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Records, RebuildTest, testing::ValuesIn(kRebuildCases));

// The buffer still receives an empty string, so a caller can read it after this failure too.
TEST_F(AddressTest, ARecordWithoutACompiledAddressRebuildsToTheEmptyText) {
  AddressRecord record{};
  GuardedText out;
  EXPECT_FALSE(rebuild(&record, out.Out(), 0));
  EXPECT_EQ(out.Text(), "");
  EXPECT_TRUE(out.GuardsIntact());
  EXPECT_EQ(messages.Messages(),
            (std::vector<ShownMessage>{{"Error T02_3:  Invalid Address", kMessageStyle, 0}}));
}

// Every malformed record, silently: the text stops where the first bad field would go. Word
// access to a bit type must start on a byte, so only every eighth number rebuilds with it.
TEST_F(AddressTest, EveryIdTypeAndNumberOutsideTheLimitsIsRefused) {
  // Stops short of 255, which is kNoId and stands for an address without an ID.
  for (unsigned id = 0; id < 255; ++id) {
    CompiledAddress compiled{static_cast<std::uint8_t>(id), 0, 0, 0, 0};
    const AddressRecord record{&compiled, 1, 1, 1, {}, {}};
    GuardedText out;
    const bool valid = id >= 1 && id <= 16;
    ASSERT_EQ(rebuildSilently(&record, out.Out(), 0), valid) << id;
    ASSERT_EQ(out.Text(), valid ? std::to_string(id) + "-%I0001" : "") << id;
    ASSERT_TRUE(out.GuardsIntact()) << id;
  }
  for (unsigned type = 12; type < 256; ++type) {
    // The ID is already written when the type is refused, so ID 9 leaves "9-" and no ID leaves
    // nothing; the percent sign comes only with known letters.
    for (const unsigned id : {kNoId, 9u}) {
      CompiledAddress compiled{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(type), 0, 0,
                               0};
      const AddressRecord record{&compiled, 1, 1, 1, {}, {}};
      GuardedText out;
      ASSERT_FALSE(rebuildSilently(&record, out.Out(), 0)) << type;
      ASSERT_EQ(out.Text(), id == kNoId ? "" : "9-") << type;
      ASSERT_TRUE(out.GuardsIntact()) << type;
    }
  }
  for (unsigned type = 0; type < kDocumentedTypes.size(); ++type) {
    const DocumentedType& documented = kDocumentedTypes[type];
    for (const std::uint32_t bitAccess : {0u, 1u}) {
      // Only a bit type under word access has the lower limit; a word type keeps its one limit for
      // both values of bitAccess.
      const unsigned limit =
          documented.bitType && bitAccess == 0 ? documented.wordAccessLimit : documented.limit;
      const std::string letters = std::string("16-%") + documented.letters;
      for (unsigned offset = 0; offset < 65536; ++offset) {
        CompiledAddress compiled{16, static_cast<std::uint8_t>(type),
                                 static_cast<std::uint8_t>(offset >> 8),
                                 static_cast<std::uint8_t>(offset & 0xFF), 0};
        const AddressRecord record{&compiled, 1, bitAccess, 1, {}, {}};
        GuardedText out;
        // The bit is 0 in these records, so the offset alone decides: 8 rebuilds as number 9,
        // while 9 is refused.
        const bool onAByte = !documented.bitType || bitAccess != 0 || offset % 8 == 0;
        // The sum is taken as unsigned, so offset 65535 becomes 65536 here and stays above the
        // limits instead of turning into 0.
        const bool rebuilds = offset + 1 <= limit && onAByte;
        ASSERT_EQ(rebuildSilently(&record, out.Out(), 0), rebuilds) << letters << offset;
        if (!rebuilds) {
          ASSERT_EQ(out.Text(), letters) << offset;
        }
        ASSERT_TRUE(out.GuardsIntact()) << letters << offset;
      }
    }
  }
  EXPECT_TRUE(messages.Messages().empty());
}

// Offset, bit and one add up beyond 16 bits near the top; the sum must not wrap into range.
TEST_F(AddressTest, NoOffsetAndBitWrapAroundIntoRange) {
  for (unsigned type = 0; type < kDocumentedTypes.size(); ++type) {
    // 0xFF00 is the lowest offset from which a bit of at most 255 can leave 16 bits: 65280 + 255 +
    // 1 = 65536. At the top, 65535 + 1 + 1 = 65537 would be cut to 1, a valid number. The offsets
    // are beyond the limits even without the bit, so each record must fail.
    for (unsigned offset = 0xFF00; offset < 0x10000; ++offset) {
      for (unsigned bit = 0; bit < 256; ++bit) {
        CompiledAddress compiled{
            kNoId, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(offset >> 8),
            static_cast<std::uint8_t>(offset & 0xFF), static_cast<std::uint8_t>(bit)};
        // Bit access, so that a refusal comes from the range and not from the rule that words
        // start on a byte.
        const AddressRecord record{&compiled, 1, 1, 1, {}, {}};
        GuardedText out;
        ASSERT_FALSE(rebuildSilently(&record, out.Out(), 0)) << type << ' ' << offset << ' ' << bit;
        ASSERT_EQ(out.Text(), std::string("%") + kDocumentedTypes[type].letters);
      }
    }
  }
}

}  // namespace
