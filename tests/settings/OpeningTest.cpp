/*
 * Writes a PLC attributes file, opens the settings dialog on it through the launch export and
 * checks what the controls show. Launch plays a script on the headless backend while the window
 * recorder keeps the reported states; Text, Selection and Control then read the last state, so the
 * checks work although the dialog is already gone. An empty script leaves the state of the opening
 * to look at, and tests that need the controls at a later moment put a Dump into the script. The
 * file therefore has to be written before Launch, and the checks come after it.
 */
#include "settings/SettingsTest.h"

namespace {

using Items = std::vector<std::string>;

class OpeningTest : public SettingsTest {};

TEST_F(OpeningTest, ADefaultFileShowsTheDefaultsWithTheFocusOnTheBaudRateList) {
  WriteBytes(File(), DefaultAtrFile());
  Launch(File(), {});
  // An assertion that stops the test, because front() on an empty vector in the next check would
  // be undefined.
  ASSERT_EQ(window.states.size(), 1u);
  EXPECT_EQ(window.states.front().focus, kBaud);
  EXPECT_EQ(window.focusMoves, std::vector<UINT>{kBaud}) << "the system's focus, once";
  EXPECT_EQ(Control(kBaud).items, (Items{"300", "600", "1200", "2400", "4800", "9600", "19200"}));
  // Positions count from 0, so 5 is the sixth entry, 9600.
  EXPECT_EQ(Selection(kBaud), 5);
  EXPECT_EQ(Control(kParity).items, (Items{"None", "Odd", "Even"}));
  EXPECT_EQ(Selection(kParity), 0);
  EXPECT_EQ(Control(kStopBits).items, (Items{"One", "Two"}));
  EXPECT_EQ(Selection(kStopBits), 0);
  EXPECT_EQ(Text(kTimeout), "30");
  EXPECT_EQ(Text(kPoll), "0");
  EXPECT_EQ(Text(kDefaultId), "");
  for (const UINT box : kIdBox) {
    EXPECT_EQ(Text(box), "") << box;
  }
  EXPECT_EQ(Text(kVersion), "A") << "the template's A.1 is replaced";
  EXPECT_TRUE(messages.Messages().empty());
}

struct StoredIdsCase {
  const char* name;
  std::vector<std::pair<std::uint8_t, std::string>> ids;
  std::vector<std::pair<int, std::string>> boxes;  // box number, text; every other box empty
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
  // bytes.
  friend void PrintTo(const StoredIdsCase& test, std::ostream* out) { *out << test.name; }
};

class StoredIdsTest : public SettingsTest, public testing::WithParamInterface<StoredIdsCase> {};

TEST_P(StoredIdsTest, EachStoredIdShowsInExactlyOneBox) {
  WriteBytes(File(), AtrFileWith(GetParam().ids));
  Launch(File(), {});
  std::vector<std::string> expected(16);
  // Box numbers count from 1 and the vector from 0, so box 9 fills expected[8]. Boxes the case
  // does not name keep an empty string, which makes an ID that also shows elsewhere fail.
  for (const auto& [box, text] : GetParam().boxes) {
    expected[static_cast<std::size_t>(box - 1)] = text;
  }
  for (std::size_t box = 0; box < 16; ++box) {
    EXPECT_EQ(Text(kIdBox[box]), expected[box]) << "box " << box + 1;
  }
}

// Slots 0 and 17 lie just outside 1 to 16 and both fall back to box 1. When two IDs claim one box,
// the one later in the file wins.
INSTANTIATE_TEST_SUITE_P(
    Slots, StoredIdsTest,
    testing::Values(
        StoredIdsCase{"slots 3 and 9", {{3, "THREE"}, {9, "NINE"}}, {{3, "THREE"}, {9, "NINE"}}},
        StoredIdsCase{"slot 4 is control 7015, 12 is 7023",
                      {{4, "FOUR"}, {12, "TWELVE"}},
                      {{4, "FOUR"}, {12, "TWELVE"}}},
        StoredIdsCase{"slot 0 shows in box 1", {{0, "ZERO"}}, {{1, "ZERO"}}},
        StoredIdsCase{"slot 17 shows in box 1", {{17, "BEYOND"}}, {{1, "BEYOND"}}},
        StoredIdsCase{
            "the later of two for one box", {{5, "FIRST"}, {5, "SECOND"}}, {{5, "SECOND"}}},
        StoredIdsCase{"eight characters", {{16, "ABCDEFGH"}}, {{16, "ABCDEFGH"}}}),
    [](const auto& paramInfo) {
      // GoogleTest allows only letters, digits and underscores in these names, so "slots 3 and 9"
      // becomes "slots_3_and_9". Two case names must still differ after the replacement.
      std::string name = paramInfo.param.name;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
      return name;
    });

struct CodesCase {
  const char* name;
  std::uint8_t baud, parity, stopBits;
  int baudSelection, paritySelection, stopBitsSelection;
};

TEST_F(OpeningTest, StoredCodesSelectTheirListPositionsAndCodesBeyondThemSelectNothing) {
  // A baud code is not its list position: code 4 selects position 6, 19200. A code without an
  // entry gives -1, an empty selection, and not the nearest entry.
  const CodesCase cases[] = {
      {"even parity, two stop bits", 4, 2, 1, 6, 2, 1},
      {"codes beyond the lists", 7, 3, 2, -1, -1, -1},
      {"codes of no choice", 255, 255, 255, -1, -1, -1},
  };
  for (const CodesCase& test : cases) {
    SCOPED_TRACE(test.name);
    Bytes file = DefaultAtrFile();
    file[kBaudAt] = test.baud;
    file[kParityAt] = test.parity;
    file[kStopBitsAt] = test.stopBits;
    WriteBytes(File(), file);
    // Without this, a launch that reported no state would be checked against the previous case's
    // controls. With the list empty, Selection gives -2, which no case expects.
    window.states.clear();
    Launch(File(), {});
    EXPECT_EQ(Selection(kBaud), test.baudSelection);
    EXPECT_EQ(Selection(kParity), test.paritySelection);
    EXPECT_EQ(Selection(kStopBits), test.stopBitsSelection);
  }
}

// Opening does not apply the range of 1 to 255; that check comes with Ok.
TEST_F(OpeningTest, AStoredTimeoutOfZeroIsShownWithoutAMessage) {
  Bytes file = DefaultAtrFile();
  file[kTimeoutAt] = 0;
  WriteBytes(File(), file);
  Launch(File(), {});
  EXPECT_EQ(Text(kTimeout), "0");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OpeningTest, AFileThatDoesNotReadLeavesTheControlsAsTheFirstTransferLeftThem) {
  // This driver's codes, but shorter than a header: Read refuses it.
  WriteBytes(File(), Bytes{2, 4, 0, 0});
  Launch(File(), {Dump(), Click(kCancel)});
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Error M02_5:  Unable to open PLC attributes file (*.atr)."});
  EXPECT_TRUE(window.focusMoves.empty()) << "no focus given after a failed opening";
  EXPECT_EQ(window.states.back().focus, 0u);
  EXPECT_TRUE(Control(kBaud).items.empty());
  // Here -1 means a list that exists but has no selection; a control missing from the state would
  // give -2.
  EXPECT_EQ(Selection(kParity), -1);
  EXPECT_EQ(Selection(kStopBits), -1);
  EXPECT_EQ(Text(kTimeout), "0");
  EXPECT_EQ(Text(kPoll), "0");
  EXPECT_EQ(Text(kVersion), "A");
  EXPECT_EQ(ReadBytes(File()), (Bytes{2, 4, 0, 0})) << "cancelled: untouched";
}

TEST_F(OpeningTest, AStoredDefaultIdBeginningWithADigitShowsWithoutAMessageAndSavesBack) {
  Bytes file = DefaultAtrFile();
  // A digit in front is refused when it is entered, but an ID that comes from the file passes both
  // the opening and Ok unchanged.
  const std::string id = "9LINE";
  std::copy(id.begin(), id.end(), file.begin() + kDefaultIdAt);
  WriteBytes(File(), file);
  Launch(File(), {Dump(), Click(kOk)});
  EXPECT_EQ(Text(kDefaultId), "9LINE");
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(window.results, std::vector<long>{kOkResult});
  EXPECT_EQ(ReadBytes(File()), file);
}

}  // namespace
