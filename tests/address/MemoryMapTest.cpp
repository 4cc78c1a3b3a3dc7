/*
 * Checks the driver's memory map and the functions that read it against a separately kept table,
 * so a slip in one shows up against the other. A memory type is a number, its position in the map,
 * and the tests carry that number from the letters to the class and range checks. The first tests
 * walk the map by position and then step outside it; the parameterized ones pin single limits and
 * prefixes as literal cases.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "address/AddressTest.h"
#include "gesnpx/address_map.h"

using namespace gesnpx;  // the address language

namespace {

TEST(MemoryMapTest, HoldsTheDocumentedTypesInTheirFixedOrder) {
  // Has to stop the test on a mismatch, because the loop uses one index for both tables.
  ASSERT_EQ(kMemoryMap.size(), kDocumentedTypes.size());
  for (MEMORY_TYPE type = 0; type < kMemoryMap.size(); ++type) {
    const DocumentedType& documented = kDocumentedTypes[type];
    SCOPED_TRACE(documented.letters);
    EXPECT_EQ(kMemoryMap[type].letters, documented.letters);
    EXPECT_EQ(IsBitType(type), documented.bitType);
    EXPECT_EQ(IsWordType(type), !documented.bitType);
    EXPECT_EQ(IsGeneralMemoryType(type), documented.generalMemory);
    // For bit types the word limit is 15 below the bit limit, since a word takes 16 bits from its
    // start: I12273 ends at I12288, and I12274 would run past it. Numbers start at 1, so 0 fails
    // for both accesses.
    EXPECT_TRUE(IsInRange(type, documented.limit, true));
    EXPECT_FALSE(IsInRange(type, documented.limit + 1, true));
    EXPECT_TRUE(IsInRange(type, documented.wordAccessLimit, false));
    EXPECT_FALSE(IsInRange(type, documented.wordAccessLimit + 1, false));
    EXPECT_FALSE(IsInRange(type, 0, true));
    EXPECT_FALSE(IsInRange(type, 0, false));
    EXPECT_TRUE(IsInRange(type, 1, true));
    EXPECT_TRUE(IsInRange(type, 1, false));
  }
}

TEST(MemoryMapTest, EveryTypeIsFoundByItsOwnLettersInEitherCase) {
  for (MEMORY_TYPE type = 0; type < kMemoryMap.size(); ++type) {
    const std::string letters(kMemoryMap[type].letters);
    std::string lower = letters;
    for (char& letter : lower) {
      // Right for capital letters only, which is what the map's letters are.
      letter = static_cast<char>(letter - 'A' + 'a');
    }
    // A type may be followed by the end of the text, a digit or a star. For S, "S1" and "s*" must
    // still give length 1, not a two-letter type.
    for (const std::string& text : {letters, lower, letters + "1", lower + "*"}) {
      const std::optional<TypePrefix> prefix = ParseTypePrefix(text);
      ASSERT_TRUE(prefix) << text;
      EXPECT_EQ(prefix->type, type) << text;
      EXPECT_EQ(prefix->length, letters.size()) << text;
    }
  }
}

TEST(MemoryMapTest, UnknownTypesBelongToNoClassAndHaveNoRange) {
  // The first number outside the map, 12, catches a bound that is off by one.
  const auto pastTheMap = static_cast<MEMORY_TYPE>(kMemoryMap.size());
  for (const MEMORY_TYPE type : {pastTheMap, 255u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(IsBitType(type)) << type;
    EXPECT_FALSE(IsWordType(type)) << type;
    EXPECT_FALSE(IsGeneralMemoryType(type)) << type;
    // Number 1 is in range for each known type under both accesses, so a false here comes from the
    // type alone.
    for (const std::uint16_t number : std::array<std::uint16_t, 4>{0, 1, 128, 65535}) {
      EXPECT_FALSE(IsInRange(type, number, true)) << type << ' ' << number;
      EXPECT_FALSE(IsInRange(type, number, false)) << type << ' ' << number;
    }
  }
}

struct RangeCase {
  MEMORY_TYPE type;
  std::uint16_t number;
  bool bitAccess;
  bool inRange;
  // Indexes the documented table, so a case's type must be below 12. Type 0 with 12273 and word
  // access prints as I12273*.
  friend void PrintTo(const RangeCase& range, std::ostream* out) {
    *out << kDocumentedTypes[range.type].letters << range.number << (range.bitAccess ? "" : "*");
  }
};

class RangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeTest, ChecksTheNumberAgainstTheLimitOfItsAccess) {
  const RangeCase& range = GetParam();
  EXPECT_EQ(IsInRange(range.type, range.number, range.bitAccess), range.inRange);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RangeTest,
    testing::Values(RangeCase{0, 12288, true, true}, RangeCase{0, 12289, true, false},
                    RangeCase{0, 12273, false, true}, RangeCase{0, 12274, false, false},
                    RangeCase{2, 7680, true, true}, RangeCase{2, 7665, false, true},
                    RangeCase{2, 7666, false, false}, RangeCase{4, 256, true, true},
                    RangeCase{4, 241, false, true}, RangeCase{4, 242, false, false},
                    RangeCase{8, 128, true, true}, RangeCase{8, 113, false, true},
                    RangeCase{9, 16384, true, true}, RangeCase{9, 16384, false, true},
                    RangeCase{9, 16385, true, false}, RangeCase{9, 16385, false, false},
                    RangeCase{10, 8192, true, true}, RangeCase{11, 8193, false, false},
                    RangeCase{11, 65535, true, false}));

struct PrefixCase {
  const char* text;
  std::optional<TypePrefix> prefix;
  friend void PrintTo(const PrefixCase& value, std::ostream* out) {
    *out << '"' << value.text << '"';
  }
};

class TypePrefixTest : public testing::TestWithParam<PrefixCase> {};

// A second letter has to complete a known type: "SD1" and "RX" give nothing although S and R are
// types. What follows the prefix isn't judged, so "R7XYZ" still gives type 9, length 1.
TEST_P(TypePrefixTest, LooksAtTheFirstTwoCharactersOnly) {
  const std::optional<TypePrefix> prefix = ParseTypePrefix(GetParam().text);
  ASSERT_EQ(prefix.has_value(), GetParam().prefix.has_value());
  if (prefix) {
    EXPECT_EQ(prefix->type, GetParam().prefix->type);
    EXPECT_EQ(prefix->length, GetParam().prefix->length);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypePrefixTest,
    testing::Values(PrefixCase{"sa0001", TypePrefix{6, 2}}, PrefixCase{"S0001", TypePrefix{5, 1}},
                    PrefixCase{"s*", TypePrefix{5, 1}}, PrefixCase{"Q", TypePrefix{1, 1}},
                    PrefixCase{"ai12", TypePrefix{10, 2}}, PrefixCase{"R7XYZ", TypePrefix{9, 1}},
                    PrefixCase{"aQ", TypePrefix{11, 2}}, PrefixCase{"A12", std::nullopt},
                    PrefixCase{"SD1", std::nullopt}, PrefixCase{"RX", std::nullopt},
                    PrefixCase{"1R", std::nullopt}, PrefixCase{"%R", std::nullopt},
                    PrefixCase{"", std::nullopt}, PrefixCase{"*", std::nullopt},
                    PrefixCase{"\xe9", std::nullopt}));

}  // namespace
