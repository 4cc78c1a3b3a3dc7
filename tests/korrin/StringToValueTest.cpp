/*
 * Checks how a decimal text becomes a number from 0 to 65535. One table drives the accepted and
 * refused texts, and a separate test covers a different data type and null pointers. Refusal must
 * leave the output value as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>

#include "korrin/CKorrin.h"

namespace {

struct Conversion {
  const char* text;
  std::optional<std::uint32_t> value;  // nullopt: refused
  friend void PrintTo(const Conversion& conversion, std::ostream* out) {
    *out << '"' << conversion.text << '"';
  }
};

// Several refused texts would look valid after wrapping: 65537 becomes 1 in 16 bits and 4294967297
// becomes 1 in 32 bits, while the twenty nines exceed even 64 bits. Leading zeros do not count
// towards a length limit.
constexpr std::array<Conversion, 20> kConversions{{
    {"0", 0},
    {"1", 1},
    {"0001", 1},
    {"000000000001", 1},
    {"0100", 100},
    {"16384", 16384},
    {"65535", 65535},
    {"065535", 65535},
    {"65536", std::nullopt},
    {"65537", std::nullopt},
    {"4294967297", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"-1", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"1a", std::nullopt},
    {"0x10", std::nullopt},
    {"1.5", std::nullopt},
}};

class StringToValueTest : public testing::TestWithParam<Conversion> {};

TEST_P(StringToValueTest, ReadsPlainDecimalDigitsUpTo65535) {
  CKorrin korrin;
  // A guarded scratch text: nothing may be written into it or past it.
  char scratch[16] = "error_string\0\x7f\x7f";
  // The 16 bytes are 12 letters, a terminator, two guard bytes of 0x7f and a final zero, so a
  // write behind the text shows up too.
  char expectedScratch[16];
  std::memcpy(expectedScratch, scratch, sizeof scratch);
  // No accepted text can give this start value, as it lies above 65535.
  std::uint32_t value = 0xdeadbeef;

  const bool read =
      korrin.StringtoValue(GetParam().text, &value, DATA_TYPE_UNSIGNED_DECIMAL, scratch);

  EXPECT_EQ(read, GetParam().value.has_value());
  EXPECT_EQ(value, GetParam().value.value_or(0xdeadbeef));
  EXPECT_EQ(std::memcmp(scratch, expectedScratch, sizeof scratch), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, StringToValueTest, testing::ValuesIn(kConversions));

TEST(StringToValueTest, RefusesOtherTypesAndMissingArguments) {
  CKorrin korrin;
  char scratch[13] = "error_string";
  std::uint32_t value = 7;
  EXPECT_FALSE(korrin.StringtoValue("12", &value, static_cast<DATA_TYPE>(2), scratch));
  EXPECT_FALSE(korrin.StringtoValue(nullptr, &value, DATA_TYPE_UNSIGNED_DECIMAL, scratch));
  EXPECT_FALSE(korrin.StringtoValue("12", nullptr, DATA_TYPE_UNSIGNED_DECIMAL, scratch));
  EXPECT_EQ(value, 7u);
}

}  // namespace
