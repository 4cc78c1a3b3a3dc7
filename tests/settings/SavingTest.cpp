/*
 * Plays edits and an ending on the dialog and compares the file on disk, byte for byte, with what
 * should be there. An Ok that passes the checks writes the file and ends with kOkResult; one that
 * fails shows a message and leaves the dialog open. A script that runs out while the dialog is
 * open closes it with kCancelResult, which is how several tests prove that it stayed open. The
 * last part first counts the file system calls of a save and then repeats the save with one of
 * them failing each time.
 */
#include <array>
#include <filesystem>
#include <ostream>

#include "gesnpx/platform/file/FileSystem.h"
#include "settings/SettingsTest.h"
#include "support/FaultyFileSystem.h"

namespace {

// Shown when the text is no integer at all or does not fit one; the two range messages need a
// number that was read but lies outside its bounds.
const std::string kIntegerMessage = "Enter a whole number.";
const std::string kPollRange = "Enter a whole number from 0 to 255.";
const std::string kTimeoutRange = "Enter a whole number from 1 to 255.";
const std::string kSaveMessage = "Error M03_7:  Unable to save PLC attributes file (*.atr).";

class SavingTest : public SettingsTest {};

TEST_F(SavingTest, OkSavesEverySettingAndTheFilledBoxesInBoxOrder) {
  WriteBytes(File(), DefaultAtrFile());
  // Box 5 is filled before box 2, yet the file lists 2 first: the order of the boxes counts, not
  // the order of typing.
  Launch(File(),
         {Pick(kBaud, 6), Pick(kParity, 2), Pick(kStopBits, 1), ClearBox(kTimeout),
          Type(kTimeout, "255"), ClearBox(kPoll), Type(kPoll, "7"), Type(kDefaultId, "LINK"),
          Type(kIdBox[4], "FIVE"), Type(kIdBox[1], "TWO"), Click(kOk)});
  Bytes expected = AtrFileWith({{2, "TWO"}, {5, "FIVE"}});
  // List position 6 is stored as code 4, while the parity and stop bits picked here are stored as
  // their positions, 2 and 1.
  expected[kBaudAt] = 4;  // 19200
  expected[kParityAt] = 2;
  expected[kStopBitsAt] = 1;
  expected[kTimeoutAt] = 255;
  expected[kPollAt] = 7;
  std::copy_n("LINK", 4, expected.begin() + kDefaultIdAt);
  EXPECT_EQ(ReadBytes(File()), expected);
  EXPECT_EQ(window.results, std::vector<long>{kOkResult});
  EXPECT_TRUE(messages.Messages().empty());
}

// Codes without a list entry open as an empty selection, and the original code is not remembered:
// Ok turns 7, 9 and 9 into 255 even though the user changed nothing.
TEST_F(SavingTest, ListsWithoutSelectionSaveTheCodeOfNoChoice) {
  Bytes file = DefaultAtrFile();
  file[kBaudAt] = 7;
  file[kParityAt] = 9;
  file[kStopBitsAt] = 9;
  WriteBytes(File(), file);
  Launch(File(), {Click(kOk)});
  file[kBaudAt] = file[kParityAt] = file[kStopBitsAt] = 255;
  EXPECT_EQ(ReadBytes(File()), file);
}

struct FailureCase {
  const char* name;
  const char* poll;
  const char* timeout;
  std::string message;
  UINT focus;
};

// Lists a case by its name instead of its bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
  *out << failure.name;
}

class ValidationTest : public SettingsTest, public testing::WithParamInterface<FailureCase> {};

// The first failing box is reported once, gets the focus with its text selected, and nothing
// is saved; the dialog stays open for the user to correct it.
TEST_P(ValidationTest, AFailingTransferSavesNothingAndFocusesTheBox) {
  const FailureCase& test = GetParam();
  WriteBytes(File(), DefaultAtrFile());
  // The ID typed into box 1 is a valid edit, so a partial save would show in the file. Dump
  // follows Ok so that the last state holds the focus that the failed transfer set.
  Launch(File(), {ClearBox(kPoll), Paste(kPoll, test.poll), ClearBox(kTimeout),
                  Paste(kTimeout, test.timeout), Type(kIdBox[0], "TYPED"), Click(kOk), Dump()});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{test.message});
  EXPECT_EQ(window.focusMoves.back(), test.focus);
  EXPECT_EQ(window.states.back().focus, test.focus);
  EXPECT_EQ(ReadBytes(File()), DefaultAtrFile());
  EXPECT_EQ(window.results, std::vector<long>{kCancelResult}) << "open until the script closed it";
}

// 256 and -1 are read as numbers and fail the range, but 99999999999 exceeds a 32-bit integer and
// gets the whole number message. The poll box is checked before the timeout box: with "x" and "0"
// both wrong, only the poll message appears.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ValidationTest,
    testing::Values(FailureCase{"EmptyPoll", "", "30", kIntegerMessage, kPoll},
                    FailureCase{"PollNotANumber", "12a", "30", kIntegerMessage, kPoll},
                    FailureCase{"PollAbove", "256", "30", kPollRange, kPoll},
                    FailureCase{"PollBelow", "-1", "30", kPollRange, kPoll},
                    FailureCase{"PollTooBigForAnInteger", "99999999999", "30", kIntegerMessage,
                                kPoll},
                    FailureCase{"TimeoutZero", "0", "0", kTimeoutRange, kTimeout},
                    FailureCase{"EmptyTimeout", "0", "", kIntegerMessage, kTimeout},
                    FailureCase{"BothInvalidReportsThePollBox", "x", "0", kIntegerMessage, kPoll}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct NumberCase {
  const char* typed;
  std::uint8_t saved;
};

TEST_F(SavingTest, NumbersMayHaveASignAndBlanksAroundThemAndTheBoundsPass) {
  const NumberCase cases[] = {{" 12 ", 12}, {"+5", 5}, {"0", 0}, {"255", 255}, {"\t9", 9}};
  for (const NumberCase& test : cases) {
    SCOPED_TRACE(test.typed);
    // Each round starts from the default file again, so a value saved by the round before cannot
    // pass for this one's.
    WriteBytes(File(), DefaultAtrFile());
    Launch(File(), {ClearBox(kPoll), Paste(kPoll, test.typed), Click(kOk)});
    EXPECT_EQ(ReadBytes(File())[kPollAt], test.saved);
  }
  for (const char* timeout : {"1", "255"}) {
    WriteBytes(File(), DefaultAtrFile());
    Launch(File(), {ClearBox(kTimeout), Paste(kTimeout, timeout), Click(kOk)});
    EXPECT_EQ(ReadBytes(File())[kTimeoutAt], std::stoi(timeout));
  }
  // The recorder collects messages over the launches until it is cleared, so this one check covers
  // both loops.
  EXPECT_TRUE(messages.Messages().empty());
}

// Ok checks the boxes the user never touched as well, so a zero that opened without complaint
// stops the save here.
TEST_F(SavingTest, AStoredTimeoutOfZeroMustBeCorrectedBeforeOkSaves) {
  Bytes file = DefaultAtrFile();
  file[kTimeoutAt] = 0;
  WriteBytes(File(), file);
  Launch(File(), {Click(kOk)});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kTimeoutRange});
  EXPECT_EQ(window.focusMoves.back(), kTimeout);
  EXPECT_EQ(ReadBytes(File()), file);
}

TEST_F(SavingTest, CancelEscapeAndTheCloseCommandLeaveTheFileUntouched) {
  const Bytes file = AtrFileWith({{1, "KEEP"}});
  const UserAction endings[] = {Click(kCancel), Press(DialogKey::Escape), CloseWindow()};
  for (const UserAction& ending : endings) {
    WriteBytes(File(), file);
    // The recorder adds to its results with each launch; clearing them keeps the comparison to the
    // one ending under test.
    window.results.clear();
    Launch(File(), {Type(kIdBox[0], "X"), ClearBox(kTimeout), Type(kTimeout, "9"), ending});
    EXPECT_EQ(window.results, std::vector<long>{kCancelResult});
    EXPECT_EQ(ReadBytes(File()), file);
  }
}

TEST_F(SavingTest, AFailedSaveKeepsTheDialogOpenWithTheEdits) {
  // No such folder: the default file cannot be created and the save fails.
  const std::string path = File("missing-folder/link.atr");
  // The missing file brings no message at opening, so the single one expected comes from Ok. Dump
  // stands between Ok and Cancel to catch the edit while the dialog is still open.
  Launch(path, {Type(kIdBox[2], "EDITED"), Click(kOk), Dump(), Click(kCancel)});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kSaveMessage}) << "once, by the dialog";
  EXPECT_EQ(Text(kIdBox[2]), "EDITED") << "still open after the failed save";
  EXPECT_EQ(window.results, std::vector<long>{kCancelResult});
}

// One message comes from creating the dialog and two from the single Ok, unlike a path in a
// missing folder, which brings one in all.
TEST_F(SavingTest, AnEmptyPathShowsTheSaveMessageAtCreationAndTwiceOnOk) {
  Launch("", {Dump(), Click(kOk)});
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kSaveMessage, kSaveMessage, kSaveMessage}));
  EXPECT_EQ(Text(kTimeout), "30") << "the record's initial values";
  EXPECT_EQ(window.results, std::vector<long>{kCancelResult}) << "open after the failed save";
}

TEST_F(SavingTest, TheSecondOkAfterACorrectionSaves) {
  WriteBytes(File(), DefaultAtrFile());
  // The first Ok fails on the empty box and leaves it ready for input; the second runs the whole
  // transfer again and saves 4.
  Launch(File(), {ClearBox(kPoll), Click(kOk), Type(kPoll, "4"), Click(kOk)});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kIntegerMessage});
  EXPECT_EQ(ReadBytes(File())[kPollAt], 4);
  EXPECT_EQ(window.results, std::vector<long>{kOkResult});
}

TEST_F(SavingTest, LatinOneCharactersAreStoredAsTheirBytes) {
  WriteBytes(File(), DefaultAtrFile());
  // Each character above 0x7F must take one byte, so this ID fills three bytes; UTF-8 would need
  // five.
  Launch(File(), {Type(kIdBox[0], "Z\xE9\xFF"), Click(kOk)});
  EXPECT_EQ(ReadBytes(File()), AtrFileWith({{1, "Z\xE9\xFF"}}));
}

}  // namespace

namespace {

// The position in this array is also the index into the counts that Calls returns. A step left out
// here is neither counted nor made to fail.
constexpr std::array<FileStep, 12> kAllSteps{
    FileStep::kOpen,     FileStep::kCreate, FileStep::kRead,  FileStep::kWrite,
    FileStep::kFlush,    FileStep::kClose,  FileStep::kMode,  FileStep::kRename,
    FileStep::kTruncate, FileStep::kOwner,  FileStep::kFlags, FileStep::kList};

class SaveFaultTest : public SettingsTest, public testing::WithParamInterface<bool> {
 protected:
  // How many calls of each step a launch with the script makes.
  std::array<int, kAllSteps.size()> Calls(const std::vector<UserAction>& script) {
    FaultyFileSystem counting;
    // Written before the counting system is installed, so that only the launch's own calls are
    // counted.
    WriteBytes(File(), old);
    {
      const ScopedFileSystem installed(counting);
      Launch(File(), script);
    }
    std::array<int, kAllSteps.size()> calls{};
    for (std::size_t step = 0; step < kAllSteps.size(); ++step) {
      calls[step] = counting.Calls(kAllSteps[step]);
    }
    return calls;
  }

  const Bytes old = AtrFileWith({{1, "OLD"}});
};

// Every call that the save makes after the dialog opened fails once in turn: the dialog then
// stays open and the file keeps its old bytes, or the save went through whole.
TEST_P(SaveFaultTest, AFailureAtAnyStepOfTheSaveLeavesTheOldFile) {
  if (GetParam()) {
    // A second name makes the save write in place.
    WriteBytes(File(), old);
    std::filesystem::create_hard_link(File(), File("other-name.atr"));
  }
  const std::vector<UserAction> script{Type(kIdBox[1], "NEW"), Click(kOk)};
  // A launch that is only cancelled gives the calls of the opening. Whatever the full script makes
  // beyond them belongs to the save: if the opening reads twice and the full script three times,
  // only read 3 is made to fail.
  const auto opening = Calls({Press(DialogKey::Escape)});
  const auto all = Calls(script);
  const Bytes saved = AtrFileWith({{1, "OLD"}, {2, "NEW"}});
  int failures = 0;
  for (std::size_t step = 0; step < kAllSteps.size(); ++step) {
    for (int occurrence = opening[step] + 1; occurrence <= all[step]; ++occurrence) {
      SCOPED_TRACE(testing::Message() << FileStepName(kAllSteps[step]) << " #" << occurrence);
      WriteBytes(File(), old);
      // Results and messages must belong to this launch alone, because results[0] and the message
      // list are judged below.
      window = WindowRecorder{};
      messages.Clear();
      FaultyFileSystem faulty(kAllSteps[step], occurrence);
      {
        const ScopedFileSystem installed(faulty);
        Launch(File(), script);
      }
      ASSERT_EQ(window.results.size(), 1u);
      // The save may get over some failures, such as one in a step it can do without. Then the new
      // bytes must be there complete; there is no third outcome with a partly written file.
      if (window.results[0] == kOkResult) {
        EXPECT_EQ(ReadBytes(File()), saved);
        continue;
      }
      ++failures;
      EXPECT_EQ(ReadBytes(File()), old);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{kSaveMessage});
    }
  }
  // Guards against an empty pass: if the loops ran no round, or each save got over its failure,
  // the checks above would prove nothing.
  EXPECT_GT(failures, 3) << "the faults reached the save";
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveFaultTest, testing::Values(false, true),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param ? "InPlace" : "ByRename");
                         });

}  // namespace
