/*
 * Checks the conversions between the one-byte codes and the enumerations of the serial settings.
 * Codes are sent to an enumeration and back for the whole byte range, and the named values are
 * then pinned one by one, because a round trip alone would also pass if two codes were swapped
 * consistently.
 */
#include <gtest/gtest.h>

#include "korrin/CKorrin.h"

namespace {

// Each code-to-enumeration conversion undoes its partner for every code the file can hold.
TEST(ConversionTest, CodesRoundTripForEveryByte) {
  const CKorrin korrin;
  // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = 0; code <= 255; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    // A code without a named rate must come back as itself too, so unknown codes may not be merged
    // into one value.
    EXPECT_EQ(korrin.ConvertBaudrateEnumtoUnsignedChar(korrin.ConvertUnsignedChartoBaudEnum(byte)),
              byte);
    EXPECT_EQ(korrin.ConvertParityEnumtoUnsignedChar(korrin.ConvertUnsignedChartoParityEnum(byte)),
              byte);
    EXPECT_EQ(korrin.ConvertStopEnumtoUnsignedChar(korrin.ConvertUnsignedChartoStopEnum(byte)),
              byte);
  }
}

TEST(ConversionTest, ListPositionsAreTheParityAndStopCodes) {
  const CKorrin korrin;
  EXPECT_EQ(korrin.ConvertUnsignedChartoParityEnum(0), PARITY_NONE);
  EXPECT_EQ(korrin.ConvertUnsignedChartoParityEnum(1), PARITY_ODD);
  EXPECT_EQ(korrin.ConvertUnsignedChartoParityEnum(2), PARITY_EVEN);
  EXPECT_EQ(korrin.ConvertUnsignedChartoParityEnum(255), PARITY_NOT_SELECTED);
  EXPECT_EQ(korrin.ConvertUnsignedChartoStopEnum(0), STOP_ONE);
  EXPECT_EQ(korrin.ConvertUnsignedChartoStopEnum(1), STOP_TWO);
  EXPECT_EQ(korrin.ConvertUnsignedChartoStopEnum(255), STOP_NOT_SELECTED);
  EXPECT_EQ(korrin.ConvertBaudrateEnumtoUnsignedChar(BAUD_NOT_SELECTED), 255);
}

TEST(ConversionTest, FixedSettingsHaveTheirCodes) {
  const CKorrin korrin;
  EXPECT_EQ(korrin.ConvertDataEnumtoUnsignedChar(DATA_8), 1);
  EXPECT_EQ(korrin.ConvertRS232EnumtoUnsignedChar(LINE_RS485), 2);
  EXPECT_EQ(korrin.ConvertControlRTSEnumtoUnsignedChar(RTS_NONE), 0);
  EXPECT_EQ(korrin.ConvertRequireCTSEnumtoUnsignedChar(CTS_REQUIRED), 1);
}

}  // namespace
