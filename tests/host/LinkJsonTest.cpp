// plchost settings --from: what atr show --json printed, given back to the dialog as --set
// gives values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/AtrFiles.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

// The arguments reach a shell unquoted, so callers can add redirections, but a path with a space
// in it would fall apart into two words.
CommandResult Plchost(const std::string& arguments) {
  return RunCommand(PlchostPath() + " " + arguments);
}

// Writes the characters as they are and adds no newline, which the tests at the exact size limit
// depend on.
void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, Bytes(text.begin(), text.end()));
}

// Looks at the folder itself and not at its subfolders. The order of a directory_iterator is
// unspecified, so callers must not rely on it.
std::vector<std::filesystem::path> ExampleAtrFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(GESNPX_SOURCE_DIR "/examples")) {
    if (entry.path().extension() == ".atr") {
      files.push_back(entry.path());
    }
  }
  return files;
}

// Takes each example through show and back twice: onto the file it came from, which must not
// change, and onto a new file, which must come out with the same bytes.
TEST(LinkJsonTest, EveryExampleFileMakesTheRoundTripThroughItsJson) {
  const std::vector<std::filesystem::path> examples = ExampleAtrFiles();
  // Without this, an empty examples folder would let the loop pass with nothing checked.
  ASSERT_GE(examples.size(), 3u);
  for (const std::filesystem::path& example : examples) {
    SCOPED_TRACE(example.filename().string());
    ScratchFolder folder;
    const std::string path = folder.Path("link.atr");
    const std::string json = folder.Path("link.json");
    const Bytes original = ReadBytes(example.string());
    WriteBytes(path, original);
    const CommandResult shown = Plchost("atr show --json " + path + " > " + json);
    ASSERT_EQ(shown.status, 0) << shown.errors;

    const CommandResult same = Plchost("settings " + path + " --from " + json);
    EXPECT_EQ(same.status, 0) << same.errors;
    EXPECT_EQ(ReadBytes(path), original) << "the file as it was";

    // No file of this name exists yet, so equal bytes mean that the JSON carries everything in
    // which an example differs from a newly made file.
    const std::string fresh = folder.Path("fresh.atr");
    const CommandResult made = Plchost("settings " + fresh + " --from " + json);
    EXPECT_EQ(made.status, 0) << made.errors;
    EXPECT_EQ(ReadBytes(fresh), original) << "the example's settings on a new file";
  }
}

// Covers the three ways to give a setting: baudRate by value alone, timeout by code alone and
// parity by both. The lineType member is accepted but must not reach the file.
TEST(LinkJsonTest, AnEditedDocumentIsAppliedButNotTheMembersTheDialogHasNoFieldFor) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  WriteBytes(path, AtrFileWith({{4, "FOUR"}, {9, "NINE"}}));
  const std::string json = folder.Path("link.json");
  WriteText(json, R"({"defaultId":"LINK2","baudRate":{"value":"2400"},"parity":{"code":2,)"
                  R"("value":"even"},"timeout":{"code":90},"lineType":{"code":2,"value":"RS-485"},)"
                  R"("ids":[{"slot":9,"text":"NEUN"},{"slot":1,"text":"EINS"}]})");
  const CommandResult run = Plchost("settings " + path + " --from " + json);
  ASSERT_EQ(run.status, 0) << run.errors;
  // Box 4 is gone because the ids array stands for the whole set of boxes: one it does not list is
  // emptied. The records may come in any order, here 9 before 1.
  Bytes expected = AtrFileWith({{1, "EINS"}, {9, "NEUN"}});
  const std::string linkTwo = "LINK2";
  // Overwrites the first five bytes of the default ID and leaves those after them as AtrFileWith
  // made them.
  std::copy(linkTwo.begin(), linkTwo.end(), expected.begin() + kDefaultIdAt);
  // The text "2400" is stored as its code, 1.
  expected[kBaudAt] = 1;
  expected[kParityAt] = 2;
  expected[kTimeoutAt] = 90;
  EXPECT_EQ(ReadBytes(path), expected);
}

// A code of 0 is within 0 to 255, so the document passes the check of its shape and it is the
// dialog's Ok that refuses it. That gives status 1, where a malformed document gives 2.
TEST(LinkJsonTest, ADocumentTheDialogRefusesFailsAndLeavesTheFile) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const Bytes before = AtrFileWithIds(2);
  WriteBytes(path, before);
  const std::string json = folder.Path("link.json");
  WriteText(json, R"({"timeout":{"code":0,"value":0.0}})");
  const CommandResult run = Plchost("settings " + path + " --from " + json);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "plchost: \"Ok\" refused timeout '0'; nothing saved\n");
  EXPECT_EQ(ReadBytes(path), before);
}

struct WrongCase {
  const char* document;
  const char* error;  // after "plchost: --from 'FILE': "
};

// The first wrong member is the first in the document's own order: with baud and timeout both
// wrong, swapping them swaps the error. Positions in ids count from 0 while boxes count from 1, so
// ids[1].slot is the second record. A newline in a member's name is printed escaped, which keeps
// the message on one line.
TEST(LinkJsonTest, ADocumentNotOfTheShapeIsAUsageErrorNamingTheFirstWrongMember) {
  const WrongCase cases[] = {
      {"", "not a JSON document"},
      {"{\"timeout\":", "not a JSON document"},
      {"[1,2]", "not an object of the members atr show --json prints"},
      {R"({"baud":{"value":"9600"},"timeout":7})", "baud: no such member"},
      {R"({"timeout":7,"baud":{"value":"9600"}})",
       "timeout: not an object with \"code\" and \"value\""},
      {R"({"timeout":{"code":256}})", "timeout.code: not a whole number from 0 to 255"},
      {R"({"timeout":{"code":-1}})", "timeout.code: not a whole number from 0 to 255"},
      {R"({"pollTime":{"value":1.0}})",
       "pollTime.code: missing: the box holds the tenths, its code"},
      {R"({"pollTime":{"code":3,"unit":"s"}})", "pollTime.unit: no such member"},
      {R"({"parity":{"code":2}})", "parity.value: missing: the list's entry is its value"},
      {R"({"baudRate":{"code":12,"value":null}})",
       "baudRate.value: not a text: the list has no entry for the code"},
      {R"({"parity":{"value":"Space"}})",
       "parity.value: the list Parity has no entry 'Space'; its entries are None, Odd, Even"},
      {R"({"defaultId":5})", "defaultId: not a text"},
      {R"({"mfgCode":300})", "mfgCode: not a whole number from 0 to 255"},
      {R"({"reserved":[0,0]})", "reserved: not an array of 29 bytes"},
      {R"({"lineType":{"code":0,"value":3}})", "lineType.value: not a text or null"},
      {R"({"ids":{}})", "ids: not an array of {\"slot\", \"text\"}"},
      {R"({"ids":[{"slot":3}]})", "ids[0]: not an object with \"slot\" and \"text\""},
      {R"({"ids":[{"slot":1,"text":"A"},{"slot":17,"text":"B"}]})",
       "ids[1].slot: not an ID box: 1 to 16"},
      {R"({"ids":[{"slot":0,"text":"A"}]})", "ids[0].slot: not an ID box: 1 to 16"},
      {R"({"ids":[{"slot":2,"text":"A"},{"slot":2,"text":"B"}]})",
       "ids[1].slot: a second record for box 2"},
      {R"({"ids":[{"slot":2,"text":7}]})", "ids[0].text: not a text"},
      {R"({"defaultId":"LI\u0000NK"})", "defaultId: holds a NUL character"},
      {R"({"parity":{"value":"Odd\u0000"}})", "parity.value: holds a NUL character"},
      {R"({"dataBits":{"code":1,"value":"\u00008"}})", "dataBits.value: holds a NUL character"},
      {R"({"ids":[{"slot":1,"text":"A"},{"slot":2,"text":"\u0000"}]})",
       "ids[1].text: holds a NUL character"},
      {R"({"time\nout":{"code":3}})", "time\\nout: no such member"},
      {R"({"ids":[{"slot":2,"text":"A\rB"}]})",
       "ids: the field id2 cannot hold the control character U+000D (character 2), which no key "
       "types"},
      {R"({"defaultId":"\u0085"})",
       "defaultId: the field default-id cannot hold the control character U+0085 (character 1), "
       "which no key types"},
  };
  // One folder serves all cases, since the settings file must never come into being and the JSON
  // file is rewritten for each.
  ScratchFolder folder;
  const std::string path = folder.Path("none.atr");
  const std::string json = folder.Path("link.json");
  for (const WrongCase& test : cases) {
    SCOPED_TRACE(test.document);
    WriteText(json, test.document);
    const CommandResult run = Plchost("settings " + path + " --from " + json);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "plchost: --from '" + json + "': " + test.error + "\n");
    // A document is checked before the settings file is created, so a refused one leaves no trace.
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing ran";
  }
}

// What --from reads at most; a document as atr show --json prints it takes a few kilobytes.
constexpr std::size_t kLongestDocument = std::size_t{1} << 20;

// A document that sets the timeout, padded with spaces to size bytes.
std::string TimeoutDocument(std::size_t size) {
  // Spaces after the closing brace are valid JSON, so the padding changes the length and not the
  // meaning. The text takes 23 characters, and a smaller size would cut it off.
  std::string document = R"({"timeout":{"code":77}})";
  document.resize(size, ' ');
  return document;
}

struct UnreadCase {
  const char* name;
  std::string from;   // the --from argument and anything after it on the command line
  std::string error;  // after "plchost: --from 'FROM': "
};

// A path must name a regular file, so a FIFO or device is turned down instead of being waited on
// or read without end. Standard input may be anything, and there the size limit does the stopping:
// /dev/zero is refused by name as not regular, but through "-" as too long.
TEST(LinkJsonTest, OnlyARegularFileOrStandardInputUpToTheLimitIsRead) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const Bytes before = AtrFileWithIds(2);
  const std::string longest = folder.Path("longest.json");
  // One byte over the limit, 1048577 in all.
  WriteText(longest, TimeoutDocument(kLongestDocument + 1));
  ::mkfifo(folder.Path("fifo").c_str(), 0600);
  const std::string tooLong = "longer than 1048576 bytes, the most --from reads";
  const std::string notRegular = "not a regular file, nor - for standard input";
  const UnreadCase cases[] = {
      {"folder", folder.Path(""), notRegular},
      {"fifo", folder.Path("fifo"), notRegular},
      {"device", "/dev/zero", notRegular},
      {"missing", folder.Path("missing.json"), "cannot be read"},
      {"long file", longest, tooLong},
      {"endless input", "- </dev/zero", tooLong},
      {"long input", "- <" + longest, tooLong},
  };
  for (const UnreadCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Restored before each case, so that a run which wrongly changed the file cannot affect the
    // next one.
    WriteBytes(path, before);
    // In braces, the case's own redirection is plchost's standard input.
    const CommandResult run =
        RunCommand("{ " + PlchostPath() + " settings " + path + " --from " + test.from + "; }");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    // The message names the argument without the redirection: "- </dev/zero" gives "-". Without a
    // space, find returns npos and substr keeps the whole text.
    const std::string named = test.from.substr(0, test.from.find(' '));
    EXPECT_EQ(run.errors, "plchost: --from '" + named + "': " + test.error + "\n");
    EXPECT_EQ(ReadBytes(path), before);
  }
  for (const std::string& from : {longest, "- <" + longest}) {
    SCOPED_TRACE(from);
    WriteBytes(path, before);
    // The same file is rewritten at exactly 1048576 bytes, the largest size taken, and then read
    // by name and through standard input.
    WriteText(longest, TimeoutDocument(kLongestDocument));
    const CommandResult run =
        RunCommand("{ " + PlchostPath() + " settings " + path + " --from " + from + "; }");
    EXPECT_EQ(run.status, 0) << run.errors;
    // The code 77 shows that the document was applied and not merely accepted. If the file came
    // out too short, at() throws instead of reading past its end.
    EXPECT_EQ(ReadBytes(path).at(kTimeoutAt), 77);
  }
}

// Unlike the missing case above, the settings file does not exist either, and the failed run must
// not create it.
TEST(LinkJsonTest, ADocumentThatCannotBeReadIsAUsageError) {
  ScratchFolder folder;
  const std::string path = folder.Path("none.atr");
  const std::string json = folder.Path("missing.json");
  const CommandResult run = Plchost("settings " + path + " --from " + json);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "plchost: --from '" + json + "': cannot be read\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
