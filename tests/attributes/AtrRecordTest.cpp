/*
 * Checks how CPlcAttributes turns its settings into the bytes of an attributes file and back, and
 * what it does on failure. Saved writes a record and returns the file's bytes, Load reads given
 * bytes into a record, and FieldsOf takes a snapshot that shows whether a refused read changed
 * anything. The expected layout is a 52-byte header, with the ID count at offset 51, then 9 bytes
 * for each stored ID. Failed reads show the open message; a write shows the save message for an
 * empty path and just returns false for the other failures tried.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "attributes/PlcAttributes.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "support/AtrFiles.h"
#include "support/FaultyFileSystem.h"
#include "support/MessageRecorder.h"
#include "support/NonRegularFiles.h"
#include "support/ScratchFolder.h"

namespace {

const ShownMessage kOpenMessage{"Error M02_5:  Unable to open PLC attributes file (*.atr).", 0x30,
                                0};
const ShownMessage kSaveMessage{"Error M03_7:  Unable to save PLC attributes file (*.atr).", 0x30,
                                0};

// A test with a folder for its files and every message recorded.
class AtrRecordTest : public testing::Test {
 protected:
  AtrRecordTest() : presenter_(messages) {}

  // Writes record to a file of the folder and answers what the file holds.
  Bytes Saved(CPlcAttributes& record) {
    const std::string path = folder.Path("saved.atr");
    // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
    // returning Bytes.
    EXPECT_TRUE(record.Write(CString(path.c_str())));
    return ReadBytes(path);
  }
  // Reads a file holding bytes into record.
  bool Load(CPlcAttributes& record, const Bytes& bytes) {
    // A different name from the one in Saved, so that one record's saved bytes can be loaded into
    // another without the files meeting.
    const std::string path = folder.Path("loaded.atr");
    WriteBytes(path, bytes);
    return record.Read(CString(path.c_str()));
  }

  ScratchFolder folder;
  MessageRecorder messages;

 private:
  // Declared after messages and so destroyed first: the recorder it was given outlives it.
  ScopedMessagePresenter presenter_;
};

// Every field that Read, the setters and the ID operations change, for comparing records.
struct Fields {
  BAUD_ENUM baudRate;
  PARITY_ENUM parity;
  STOP_ENUM stopBits;
  std::uint8_t timeout;
  std::uint8_t pollTime;
  std::uint8_t idCount;
  std::array<std::uint8_t, 16> idIndex;
  std::string defaultId;
  std::vector<std::string> idText;
  bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const CPlcAttributes& record) {
  Fields fields{record.baudRate,
                record.parity,
                record.stopBits,
                record.timeout,
                record.pollTime,
                record.idCount,
                record.idIndex,
                std::string(record.defaultId.View()),
                {}};
  // Takes all sixteen entries and not just the first idCount, so a change past the count is
  // noticed too.
  for (const CString& text : record.idText) {
    fields.idText.emplace_back(text.View());
  }
  return fields;
}

// A record whose every changeable field differs from the initial values.
void FillRecord(CPlcAttributes& record) {
  record.baudRate = BAUD_19200;
  record.parity = PARITY_EVEN;
  record.stopBits = STOP_TWO;
  record.SetTimeout(77);
  record.SetPollTime(5);
  record.defaultId = "DEFAULT";
  // Adding in slot order puts slot i + 1 at entry i, so idText[15] is "OLD16", and leaves the
  // record full.
  for (std::uint8_t slot = 1; slot <= 16; ++slot) {
    record.AddId(CString(("OLD" + std::to_string(slot)).c_str()), slot);
  }
}

TEST_F(AtrRecordTest, StartsWithTheInitialValues) {
  const CPlcAttributes record;
  EXPECT_EQ(record.mfgCode, 2);
  EXPECT_EQ(record.modelCode, 4);
  EXPECT_EQ(record.protocolCode, 0);
  EXPECT_EQ(record.reserved, (std::array<std::uint8_t, 29>{}));
  EXPECT_EQ(record.dataBits, DATA_8);
  EXPECT_EQ(record.lineType, LINE_RS232);
  EXPECT_EQ(record.rtsControl, RTS_NONE);
  EXPECT_EQ(record.ctsRequired, CTS_NOT_REQUIRED);
  const Fields initial{
      BAUD_9600, PARITY_NONE, STOP_ONE, 30, 0, 0, {}, "", std::vector<std::string>(16)};
  EXPECT_EQ(FieldsOf(record), initial);
}

TEST_F(AtrRecordTest, ANewRecordWritesTheDefaultFile) {
  CPlcAttributes record;
  EXPECT_EQ(Saved(record), DefaultAtrFile());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(AtrRecordTest, SixteenIdsMakeTheLongestFile) {
  CPlcAttributes record;
  for (std::uint8_t slot = 1; slot <= 16; ++slot) {
    record.AddId(CString(("PLC" + std::to_string(slot)).c_str()), slot);
  }
  // The size is 52 + 16 * 9 = 196. Byte 32 holds the length counted from offset 32 itself, 196 -
  // 32 = 164.
  const Bytes file = Saved(record);
  ASSERT_EQ(file.size(), 196u);
  EXPECT_EQ(file[32], 164);
  EXPECT_EQ(file[33], 0);
  EXPECT_EQ(file[51], 16);
  for (std::size_t index = 0; index < 16; ++index) {
    const std::string text = "PLC" + std::to_string(index + 1);
    // An ID is a slot byte and eight bytes of text padded with zeros. Index 9 gives 10, "PLC10"
    // and three zeros, at offset 52 + 9 * 9 = 133.
    Bytes expected(9, 0);
    expected[0] = static_cast<std::uint8_t>(index + 1);
    std::copy(text.begin(), text.end(), expected.begin() + 1);
    const auto slot = file.begin() + static_cast<std::ptrdiff_t>(52 + 9 * index);
    EXPECT_EQ(Bytes(slot, slot + 9), expected);
  }
}

TEST_F(AtrRecordTest, IdsForSlotsThreeAndNineMakeTwoRecordsInOrder) {
  CPlcAttributes record;
  record.AddId("THREE", 3);
  record.AddId("NINE", 9);
  Bytes expected = DefaultAtrFile();
  // Two IDs add 18 to the 20 of a file without IDs. Unused slots take no space, so the record for
  // slot 9 directly follows the one for slot 3.
  expected[32] = 38;
  expected[51] = 2;
  for (const Bytes& id :
       {Bytes{3, 'T', 'H', 'R', 'E', 'E', 0, 0, 0}, Bytes{9, 'N', 'I', 'N', 'E', 0, 0, 0, 0}}) {
    expected.insert(expected.end(), id.begin(), id.end());
  }
  EXPECT_EQ(Saved(record), expected);
}

struct TextCase {
  const char* name;
  std::string text;
  Bytes field;
  std::string readBack;
  friend void PrintTo(const TextCase& value, std::ostream* out) { *out << value.name; }
};

class AtrTextFieldTest : public AtrRecordTest, public testing::WithParamInterface<TextCase> {};

TEST_P(AtrTextFieldTest, FillsTheFieldAndReadsBackTheCharactersBeforeTheFirstNul) {
  const TextCase& text = GetParam();
  CPlcAttributes record;
  // The explicit length keeps a NUL inside the text; a constructor from a plain C string would
  // stop there.
  record.defaultId = CString(text.text.data(), text.text.size());
  record.AddId(CString(text.text.data(), text.text.size()), 1);
  const Bytes file = Saved(record);
  // The default ID fills offsets 34 to 41. The first ID record has its slot byte at 52 and its
  // text at 53 to 60.
  EXPECT_EQ(Bytes(file.begin() + 34, file.begin() + 42), text.field);
  EXPECT_EQ(Bytes(file.begin() + 53, file.begin() + 61), text.field);

  CPlcAttributes loaded;
  ASSERT_TRUE(Load(loaded, file));
  EXPECT_EQ(loaded.defaultId.View(), text.readBack);
  EXPECT_EQ(loaded.idText[0].View(), text.readBack);
}

// Writing copies by length but reading stops at the first NUL, so the seven characters of
// NulInside all reach the file and only "AB" comes back. A text of eight or more fills the field
// and leaves no terminator, so the read must stop at the field's end by itself.
INSTANTIATE_TEST_SUITE_P(
    Texts, AtrTextFieldTest,
    testing::Values(
        TextCase{"Empty", "", Bytes(8, 0), ""},
        TextCase{"Two", "AB", {'A', 'B', 0, 0, 0, 0, 0, 0}, "AB"},
        TextCase{"Eight", "PLC00001", {'P', 'L', 'C', '0', '0', '0', '0', '1'}, "PLC00001"},
        TextCase{
            "NulInside", std::string("AB\0CDEF", 7), {'A', 'B', 0, 'C', 'D', 'E', 'F', 0}, "AB"},
        TextCase{"LongerThanTheField",
                 "ABCDEFGHIJ",
                 {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
                 "ABCDEFGH"}),
    [](const testing::TestParamInfo<TextCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST_F(AtrRecordTest, ReadTakesBackItsFieldsAndTheIds) {
  Bytes file = AtrFileWithIds(2);
  // The characters after the NUL are leftovers that must not show up in the text read.
  const Bytes defaultId{'S', 'N', 'P', 'X', 0, 'Z', 'Z', 'Z'};
  std::copy(defaultId.begin(), defaultId.end(), file.begin() + 34);
  file[42] = BAUD_1200;
  file[43] = PARITY_ODD;
  file[45] = STOP_TWO;
  file[49] = 200;
  file[50] = 7;
  CPlcAttributes record;
  ASSERT_TRUE(Load(record, file));
  EXPECT_EQ(record.baudRate, BAUD_1200);
  EXPECT_EQ(record.parity, PARITY_ODD);
  EXPECT_EQ(record.stopBits, STOP_TWO);
  EXPECT_EQ(record.timeout, 200);
  EXPECT_EQ(record.pollTime, 7);
  EXPECT_STREQ(record.defaultId, "SNPX");
  ASSERT_EQ(record.idCount, 2);
  EXPECT_EQ(record.idIndex[0], 1);
  EXPECT_STREQ(record.idText[0], "IDA");
  EXPECT_EQ(record.idIndex[1], 2);
  EXPECT_STREQ(record.idText[1], "IDB");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(AtrRecordTest, ForeignBytesInFieldsNotTakenBackAreWrittenWithTheRecordsValues) {
  Bytes file = DefaultAtrFile();
  // These offsets include the two codes that mark a file as this driver's. Read accepts other
  // values there, and the next save writes the record's own 2 and 4.
  for (std::size_t offset = 0; offset < 32; ++offset) {
    file[offset] = 0xEE;
  }
  file[33] = 0x77;
  for (const std::size_t offset : {44u, 46u, 47u, 48u}) {
    file[offset] = 0x99;
  }
  CPlcAttributes record;
  ASSERT_TRUE(Load(record, file));
  EXPECT_EQ(Saved(record), DefaultAtrFile());
}

TEST_F(AtrRecordTest, ACountOfZeroLeavesTheIdEntriesAsTheyWere) {
  CPlcAttributes record;
  FillRecord(record);
  const Fields before = FieldsOf(record);
  ASSERT_TRUE(Load(record, DefaultAtrFile()));
  // Only the count says how many entries are in use. A file without IDs sets it to 0 but leaves
  // old slots and texts behind, so an entry past the count must not be taken for a stored ID.
  EXPECT_EQ(record.idCount, 0);
  EXPECT_EQ(record.idIndex, before.idIndex);
  EXPECT_EQ(FieldsOf(record).idText, before.idText);
}

TEST_F(AtrRecordTest, BytesAfterTheLastIdRecordAreIgnored) {
  Bytes file = AtrFileWithIds(1);
  // Thirty bytes have room for three more ID records, but the count of 1 decides where reading
  // ends.
  file.insert(file.end(), 30, 'x');
  CPlcAttributes record;
  ASSERT_TRUE(Load(record, file));
  EXPECT_EQ(record.idCount, 1);
  EXPECT_STREQ(record.idText[0], "IDA");
}

TEST_F(AtrRecordTest, OverwritesALongerFileWithExactlyItsOwnBytes) {
  const std::string path = folder.Path("saved.atr");
  WriteBytes(path, Bytes(500, 0xAB));
  CPlcAttributes record;
  record.AddId("ONE", 1);
  ASSERT_TRUE(record.Write(CString(path.c_str())));
  EXPECT_EQ(ReadBytes(path).size(), 52u + 9u);
}

TEST_F(AtrRecordTest, ASaveAndALoadGiveBackTheSameSettings) {
  CPlcAttributes saved;
  FillRecord(saved);
  // A full record takes no more IDs, so it is cleared first. That also empties the unused entries,
  // which then equal those of the fresh record being loaded.
  saved.ClearIds();
  saved.AddId("PLC3", 3);
  saved.AddId("PLC16", 16);
  CPlcAttributes loaded;
  ASSERT_TRUE(Load(loaded, Saved(saved)));
  EXPECT_EQ(FieldsOf(loaded), FieldsOf(saved));
}

struct RefusedFile {
  const char* name;
  std::optional<Bytes> bytes;  // nothing: no file at the path
  friend void PrintTo(const RefusedFile& file, std::ostream* out) { *out << file.name; }
};

// The subtraction is unsigned, so by must not exceed the size or the new length would wrap to a
// huge one.
Bytes Shortened(Bytes bytes, std::size_t by) {
  bytes.resize(bytes.size() - by);
  return bytes;
}

Bytes WithCount(Bytes bytes, std::uint8_t count) {
  // Offset 51 must exist, so bytes has to hold a whole header. The ID records stay as they are and
  // may disagree with the new count.
  bytes[51] = count;
  return bytes;
}

class AtrRefusedFileTest : public AtrRecordTest, public testing::WithParamInterface<RefusedFile> {};

TEST_P(AtrRefusedFileTest, ShowsTheOpenMessageAndLeavesTheRecordAsItWas) {
  CPlcAttributes record;
  // Filled first, so that a read which stored part of a file before refusing it would differ from
  // the snapshot.
  FillRecord(record);
  const Fields before = FieldsOf(record);
  const std::string path = folder.Path("refused.atr");
  if (GetParam().bytes) {
    WriteBytes(path, *GetParam().bytes);
  }
  EXPECT_FALSE(record.Read(CString(path.c_str())));
  EXPECT_EQ(FieldsOf(record), before);
  EXPECT_EQ(messages.Messages(), std::vector<ShownMessage>{kOpenMessage});
}

// The short files miss by one byte: 51 for a header of 52, and 78 where three IDs need 52 + 27 =
// 79. Counts of 17 and 255 exceed the sixteen entries of a record.
INSTANTIATE_TEST_SUITE_P(
    Files, AtrRefusedFileTest,
    testing::Values(RefusedFile{"Missing", std::nullopt}, RefusedFile{"Empty", Bytes{}},
                    RefusedFile{"ShorterThanTheHeader", Shortened(DefaultAtrFile(), 1)},
                    RefusedFile{"ShorterThanItsIds", Shortened(AtrFileWithIds(3), 1)},
                    RefusedFile{"MoreThanSixteenIds", WithCount(AtrFileWithIds(16), 17)},
                    RefusedFile{"CountOf255", WithCount(AtrFileWithIds(16), 255)}),
    [](const testing::TestParamInfo<RefusedFile>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST_F(AtrRecordTest, AReadErrorShowsTheOpenMessageAndLeavesTheRecordAsItWas) {
  const std::string path = folder.Path("file.atr");
  WriteBytes(path, AtrFileWithIds(2));
  CPlcAttributes record;
  FillRecord(record);
  const Fields before = FieldsOf(record);
  // The file itself is complete, so only the failing read can cause the refusal.
  FaultyFileSystem system(FileStep::kRead, 1);
  ScopedFileSystem installed(system);
  EXPECT_FALSE(record.Read(CString(path.c_str())));
  EXPECT_EQ(FieldsOf(record), before);
  EXPECT_EQ(messages.Messages(), std::vector<ShownMessage>{kOpenMessage});
}

TEST_F(AtrRecordTest, AFolderDoesNotReadAsAFile) {
  CPlcAttributes record;
  // POSIX lets a folder be opened for reading, so a successful open does not prove that there is a
  // file to read.
  EXPECT_FALSE(record.Read(CString(folder.Root().c_str())));
  EXPECT_EQ(messages.Messages(), std::vector<ShownMessage>{kOpenMessage});
}

class AtrRecordNonRegularFileTest : public AtrRecordTest,
                                    public testing::WithParamInterface<NonRegularKind> {};

TEST_P(AtrRecordNonRegularFileTest, DoesNotReadAsAFile) {
  // The longest file: a reader that took the FIFO would have all it asks for, and no wait.
  NonRegularFile special(GetParam(), folder, AtrFileWithIds(16));
  CPlcAttributes record;
  FillRecord(record);
  const Fields before = FieldsOf(record);
  EXPECT_FALSE(record.Read(CString(special.Path().c_str())));
  EXPECT_EQ(FieldsOf(record), before);
  EXPECT_EQ(messages.Messages(), std::vector<ShownMessage>{kOpenMessage});
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtrRecordNonRegularFileTest, testing::ValuesIn(kNonRegularKinds),
                         [](const testing::TestParamInfo<NonRegularKind>& paramInfo) {
                           return std::string(NonRegularKindName(paramInfo.param));
                         });

TEST_F(AtrRecordTest, AnEmptyPathShowsTheSaveMessageAndTouchesNoFile) {
  // Given no step to fail, this system serves for its call counts: zero opens and creates show
  // that the path is refused first.
  FaultyFileSystem system;
  ScopedFileSystem installed(system);
  CPlcAttributes record;
  EXPECT_FALSE(record.Write(CString()));
  EXPECT_EQ(messages.Messages(), std::vector<ShownMessage>{kSaveMessage});
  for (const FileStep step : {FileStep::kOpen, FileStep::kCreate}) {
    EXPECT_EQ(system.Calls(step), 0) << FileStepName(step);
  }
}

TEST_F(AtrRecordTest, SaveFailuresAreFalseWithoutAMessage) {
  CPlcAttributes record;
  EXPECT_FALSE(record.Write(CString(folder.Path("missing/file.atr").c_str())));
  const std::string path = folder.Path("file.atr");
  WriteBytes(path, AtrFileWithIds(3));
  // The write now fails over an existing file, whose three IDs must survive.
  FaultyFileSystem system(FileStep::kWrite, 1);
  ScopedFileSystem installed(system);
  EXPECT_FALSE(record.Write(CString(path.c_str())));
  EXPECT_EQ(ReadBytes(path), AtrFileWithIds(3));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(AtrRecordTest, AFullRecordStoresNoMoreIds) {
  CPlcAttributes record;
  FillRecord(record);
  // With no free entry left the ID is dropped: the count stays at 16 and the last entry keeps its
  // slot and text.
  record.AddId("EXTRA", 17);
  EXPECT_EQ(record.idCount, 16);
  EXPECT_STREQ(record.idText[15], "OLD16");
  EXPECT_EQ(record.idIndex[15], 16);
}

TEST_F(AtrRecordTest, ACountAboveSixteenWritesSixteenRecords) {
  CPlcAttributes record;
  FillRecord(record);
  // Setting the field directly bypasses the limit in AddId, so Write must cap the count itself; 40
  // records would make 52 + 40 * 9 = 412 bytes and run past the sixteen entries. The count and
  // length bytes must show the capped value too.
  record.idCount = 40;
  const Bytes file = Saved(record);
  EXPECT_EQ(file.size(), 196u);
  EXPECT_EQ(file[51], 16);
  EXPECT_EQ(file[32], 164);
}

TEST_F(AtrRecordTest, ClearIdsEmptiesEverySlot) {
  CPlcAttributes record;
  FillRecord(record);
  record.ClearIds();
  EXPECT_EQ(record.idCount, 0);
  // Unlike reading a file without IDs, clearing resets the slots and texts along with the count.
  EXPECT_EQ(record.idIndex, (std::array<std::uint8_t, 16>{}));
  EXPECT_EQ(FieldsOf(record).idText, std::vector<std::string>(16));
}

struct ListCase {
  int selection;  // -1: none
  std::uint8_t value;
  friend void PrintTo(const ListCase& list, std::ostream* out) { *out << list.selection; }
};

class AtrListTest : public testing::TestWithParam<ListCase> {};

TEST_P(AtrListTest, ParityAndStopBitsComeFromTheLowByteOfTheSelection) {
  CComboBox list;
  for (const char* entry : {"None", "Odd", "Even"}) {
    list.AddString(entry);
  }
  list.SetCurSel(GetParam().selection);
  CPlcAttributes record;
  // Both setters take the selection as it stands: with nothing selected it is -1, whose low byte
  // is 0xFF, so the fields become 255 and not a default.
  record.SetParityFromList(list);
  record.SetStopBitsFromList(list);
  EXPECT_EQ(record.parity, GetParam().value);
  EXPECT_EQ(record.stopBits, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Selections, AtrListTest,
                         testing::Values(ListCase{-1, 255}, ListCase{0, 0}, ListCase{1, 1},
                                         ListCase{2, 2}));

}  // namespace
