/*
 * Gives plchost rebuild compiled addresses, five bytes and an optional bitAccess, and checks the
 * address text it makes of them. Records come as arguments or as lines of standard input and are
 * answered one by one. The exit status tells three outcomes apart: 0 when the records were
 * rebuilt, 1 when a well-formed record gives no valid address, and 2 when the input is not a
 * record at all. A failed record does not stop the run, but a malformed line does, after the
 * results before it have been printed.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

namespace {

using nlohmann::json;

// The sixth number, 0, is the bitAccess and shows as the asterisk. Offsets count from 0 and
// addresses from 1, so 16 becomes %M0017.
TEST(RebuildCommandTest, RebuildsTheGivenBytesAsJson) {
  const CommandResult run = RunCommand(PlchostPath() + " rebuild --json 3 3 0 16 0 0");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            R"({"line":1,"compiled":[3,3,0,16,0],"bitAccess":0,"result":true,"text":"3-%M0017*",)"
            R"("messages":[]})"
            "\n");
}

// The same record without its sixth number loses the asterisk.
TEST(RebuildCommandTest, BitAccessIsOneByDefault) {
  const CommandResult run = RunCommand(PlchostPath() + " rebuild --json 3 3 0 16 0");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(json::parse(run.output)["text"], "3-%M0017");
}

// The first line ends in CR LF, which must not spoil its last number. The other two fail at
// different points, and the text keeps what was written by then: '%T' when the address is invalid,
// '3-' when the type is.
TEST(RebuildCommandTest, ReadsLinesOfNumbersAndKeepsWhatAFailedRebuildWrote) {
  const CommandResult run =
      RunCommand(PlchostPath() + " rebuild", "255 9 0 99 3\r\n255 4 0 240 15 0\n3 12 0 0 0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "1: 255 9 0 99 3      bitAccess 1   true  '%R0100'\n"
            "2: 255 4 0 240 15    bitAccess 0   false '%T'  message: Error T02_3:  Invalid Address "
            "(style 0x30, help 0)\n"
            "3: 3 12 0 0 0        bitAccess 1   false '3-'  message: Error T02_2:  Invalid Address "
            "type (style 0x30, help 0)\n");
}

struct RefusedBytes {
  const char* name;
  const char* arguments;
  const char* output;
};

TEST(RebuildCommandTest, RefusesBytesNoValidationGives) {
  // In the first case the bytes 255 255 make 65535 and the fifth adds 2. Kept in 16 bits, the sum
  // 65537 would wrap to 1 and come out as the valid address %I0002.
  const RefusedBytes cases[] = {
      {"an offset at the top is out of range, not number two", "255 0 255 255 2 1",
       R"({"line":1,"compiled":[255,0,255,255,2],"bitAccess":1,"result":false,"text":"%I",)"
       R"("messages":[{"text":"Error T02_3:  Invalid Address","style":48,"help":0}]})"
       "\n"},
      // '%I0002*' would be word access that starts on no byte, which no validation accepts.
      {"word access of a bit type off a byte", "255 0 0 0 1 0",
       R"({"line":1,"compiled":[255,0,0,0,1],"bitAccess":0,"result":false,"text":"%I",)"
       R"("messages":[{"text":"Error T02_3:  Invalid Address","style":48,"help":0}]})"
       "\n"},
  };
  for (const RefusedBytes& test : cases) {
    SCOPED_TRACE(test.name);
    const CommandResult run =
        RunCommand(PlchostPath() + " rebuild --json " + std::string(test.arguments));
    // Status 1 and not 2, because the numbers themselves are well formed.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, test.output);
  }
}

// With --silent, a failure shows in the exit status and the result member, while the messages stay
// an empty array and not null.
TEST(RebuildCommandTest, SilentShowsNothing) {
  const CommandResult run = RunCommand(PlchostPath() + " rebuild --json --silent 17 0 0 0 0");
  EXPECT_EQ(run.status, 1);
  const json line = json::parse(run.output);
  EXPECT_EQ(line["result"], false);
  EXPECT_EQ(line["text"], "");
  EXPECT_EQ(line["messages"], json::array());
}

// Arguments or standard input that must be refused as malformed. The output stays empty unless
// good records come before the bad line.
struct BadInput {
  const char* arguments;
  const char* input;
  const char* error;
  const char* output = "";  // the records before the line refused, rebuilt as they came
  friend void PrintTo(const BadInput& bad, std::ostream* out) {
    *out << '"' << bad.arguments << "\" \"" << bad.input << '"';
  }
};

class RebuildUsageTest : public testing::TestWithParam<BadInput> {};

// The message carries a line number for standard input and none for arguments.
TEST_P(RebuildUsageTest, RefusesAnythingButFiveBytesAndABitAccess) {
  const CommandResult run =
      RunCommand(PlchostPath() + " rebuild " + GetParam().arguments, GetParam().input);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(run.errors, GetParam().error);
}

// Tries too few numbers, a byte above 255, a negative bitAccess, a letter and a seventh number.
// Empty arguments make the command read its standard input.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RebuildUsageTest,
    testing::Values(
        BadInput{"1 2 3", "",
                 "plchost: rebuild: expected five bytes (0 to 255) and an optional bitAccess\n"},
        BadInput{"255 9 0 0 256", "",
                 "plchost: rebuild: expected five bytes (0 to 255) and an optional bitAccess\n"},
        BadInput{"255 9 0 0 0 -1", "",
                 "plchost: rebuild: expected five bytes (0 to 255) and an optional bitAccess\n"},
        BadInput{"", "255 9 0 0 0\n255 9 0 0 x\n",
                 "plchost: rebuild: line 2: expected five bytes (0 to 255) and an optional "
                 "bitAccess\n",
                 "1: 255 9 0 0 0       bitAccess 1   true  '%R0001'\n"},
        BadInput{"", "255 9 0 0 0 1 1\n",
                 "plchost: rebuild: line 1: expected five bytes (0 to 255) and an optional "
                 "bitAccess\n"}));

TEST(RebuildCommandTest, BlankLinesAndCommentsAreSkippedAndEveryResultNamesItsLine) {
  const CommandResult run = RunCommand(PlchostPath() + " rebuild",
                                       "# records\n\n255 9 0 99 3\n  # 1 2 3\n3 3 0 16 0 0\n\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "3: 255 9 0 99 3      bitAccess 1   true  '%R0100'\n"
            "5: 3 3 0 16 0        bitAccess 0   true  '3-%M0017*'\n");
}

}  // namespace
