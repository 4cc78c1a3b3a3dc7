/*
 * Checks the record of driver details that the module fills for its host. The record sits inside a
 * larger block of known bytes, so the tests can see the values written as well as the bytes that
 * must stay untouched. Counting live string blocks shows whether the host's earlier texts are
 * released when new ones are assigned.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>

#include "gesnpx/exports.h"
#include "support/LoadedDriver.h"
#include "support/StringBlocks.h"

namespace {

// The host's record, longer than the module's part and filled with foreign bytes.
struct HostRecord {
  // The alignment makes the byte array fit for holding the record, and the 16 extra bytes catch
  // writes past its end.
  alignas(PlcDetailsRecord) std::array<unsigned char, sizeof(PlcDetailsRecord) + 16> bytes;
  PlcDetailsRecord* record;

  HostRecord() {
    bytes.fill(0xA5);
    record = new (bytes.data()) PlcDetailsRecord;  // the host constructs its texts
    // Real texts are needed here, as empty ones allocate no block whose release could be counted.
    record->displayName = "old display";
    record->shortName = "old short";
    record->mfgName = "old mfg";
    record->modelName = "old model";
    record->protocolName = "old protocol";
    record->helpFileName = "old help";
  }
  // The record was built in place inside a byte array, so its destructor has to be called by hand
  // to release its texts.
  ~HostRecord() { record->~PlcDetailsRecord(); }
  unsigned char At(std::size_t offset) const { return bytes[offset]; }
};

// Assumes that the last code is one byte wide, so the gap before the next text begins one byte
// after it.
constexpr std::size_t kPaddingAfterCodes = offsetof(PlcDetailsRecord, protocolCode) + 1;
constexpr std::size_t kEndOfFlags = offsetof(PlcDetailsRecord, flag3) + 1;

class DetailsTest : public DriverTest {};

TEST_F(DetailsTest, FillsEveryFieldAndNothingElse) {
  HostRecord host;
  Export<PlcDetailsFunction>("PlcDetails")(host.record);
  const PlcDetailsRecord& details = *host.record;

  EXPECT_STREQ(details.displayName, "GE Series 90-30 SNPX - Rev A");
  EXPECT_STREQ(details.shortName, "GE_SNP_X");
  EXPECT_EQ(details.mfgCode, 2);
  EXPECT_EQ(details.modelCode, 4);
  EXPECT_EQ(details.protocolCode, 0);
  EXPECT_STREQ(details.mfgName, "GE");
  EXPECT_STREQ(details.modelName, "Series 90-30");
  EXPECT_STREQ(details.protocolName, "SNPX");
  EXPECT_STREQ(details.helpFileName, "Tavin.hlp");
  EXPECT_EQ(details.number1, 0x30005u);
  EXPECT_EQ(details.number2, 0x30000u);
  EXPECT_EQ(details.number3, 5u);
  EXPECT_EQ(details.number4, 4u);
  EXPECT_EQ(details.number5, 2u);
  EXPECT_EQ(details.number6, 2u);
  EXPECT_EQ(details.number7, 1u);
  EXPECT_EQ(details.flag1, 1);
  EXPECT_EQ(details.flag2, 0);
  EXPECT_EQ(details.flag3, 1);

  for (std::size_t offset = kPaddingAfterCodes; offset < offsetof(PlcDetailsRecord, mfgName);
       ++offset) {
    EXPECT_EQ(host.At(offset), 0xA5) << "padding at " << offset;
  }
  for (std::size_t offset = kEndOfFlags; offset < host.bytes.size(); ++offset) {
    EXPECT_EQ(host.At(offset), 0xA5) << "host byte at " << offset;
  }
}

TEST_F(DetailsTest, ReadsTheIdentityExportsAtTheCall) {
  // The codes are changed in the loaded module itself, so a record built from fixed constants
  // would fail; the model code stays 4 as a control.
  Data<std::uint8_t>("Plc_Mfg_Code") = 7;
  Data<std::uint8_t>("Plc_Protocol_code") = 9;
  HostRecord host;
  Export<PlcDetailsFunction>("PlcDetails")(host.record);
  EXPECT_EQ(host.record->mfgCode, 7);
  EXPECT_EQ(host.record->modelCode, 4);
  EXPECT_EQ(host.record->protocolCode, 9);
}

TEST_F(DetailsTest, TwoCallsGiveTheSameRecordAndReleaseTheOldTexts) {
  HostRecord first;
  HostRecord second;
  // Taken after both records hold their old texts, so those twelve blocks are part of the starting
  // count.
  const long blocksBefore = LiveStringBlocks();
  const auto details = Export<PlcDetailsFunction>("PlcDetails");
  details(first.record);
  details(second.record);
  details(second.record);
  EXPECT_EQ(std::memcmp(first.bytes.data(), second.bytes.data(), first.bytes.size()), 0)
      << "the texts share the module's blocks, so even the pointers agree";
  // Two records with six texts each give 12 released blocks. The repeated call on the second
  // record only swaps shared texts for the same ones and leaves the count alone.
  EXPECT_EQ(LiveStringBlocks(), blocksBefore - 12) << "both records' old texts released";
}

}  // namespace
