/*
 * Runs plchost's validate command on PLC addresses and checks the result for each one, as JSON or
 * as readable lines. Addresses come from the command line or, when none are given there, from
 * standard input, one per line. Lines and JsonLines cut the output into one entry per address for
 * the tests to compare. Exit status 0 means that no address failed, 1 that at least one did, and 2
 * that the command could not run as asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoadedDriver.h"
#include "support/RunCommand.h"

namespace {

using nlohmann::json;

// Empty output gives no lines. Text after the last newline is left out of the result but fails the
// check below.
std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  EXPECT_EQ(start, output.size()) << "every line ends with a newline";
  return lines;
}

std::vector<json> JsonLines(const std::string& output) {
  std::vector<json> lines;
  for (const std::string& line : Lines(output)) {
    lines.push_back(json::parse(line));
  }
  return lines;
}

// The message box as JSON shows it: style 48 is the 0x30 of the readable lines.
json Message(const char* text) {
  return {{"text", text}, {"style", 48}, {"help", 0}};
}

TEST(ValidateCommandTest, ReportsTheFilledRecordAndItsCanonicalText) {
  // Both texts are valid but not in canonical form: a lower-case letter in one, the letter after
  // the number and no leading zero in the other.
  const CommandResult run = RunCommand(PlchostPath() + " validate --json 3-%m0017* 100r");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 2u);
  // Compared as raw text, because nlohmann::json sorts its keys when parsing and would hide a
  // change in their order.
  EXPECT_EQ(lines[0],
            R"({"line":1,"text":"3-%m0017*","result":true,"filled":true,"compiled":[3,3,0,16,0],)"
            R"("typeClass":0,"bitAccess":0,"resolved":1,"canonical":"3-%M0017*","messages":[]})");
  const json second = json::parse(lines[1]);
  // The fourth number is the address counted from zero, so 100 becomes 99, as 0017 became 16
  // above. The first number is 255 here, where the text has no ID prefix, and 3 for the text that
  // starts with 3-.
  EXPECT_EQ(second["compiled"], json({255, 9, 0, 99, 3}));
  EXPECT_EQ(second["canonical"], "%R0100");
}

TEST(ValidateCommandTest, ARejectedTextHasNullFieldsAndItsMessage) {
  const CommandResult run = RunCommand(PlchostPath() + " validate --json %R0001 %X0001");
  // One rejected address is enough for status 1, although the first one is valid.
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      lines[1],
      R"({"line":2,"text":"%X0001","result":false,"filled":false,"compiled":null,"typeClass":null,)"
      R"("bitAccess":null,"resolved":null,"canonical":null,"messages":[{"text":)"
      R"("Error T02_2:  Invalid Address Type","style":48,"help":0}]})");
}

// No address is on the command line, so the second argument of RunCommand is read as the list. Its
// last line has no newline and still counts.
TEST(ValidateCommandTest, ReadsOneTextPerLineAndDropsATrailingCarriageReturn) {
  const CommandResult run =
      RunCommand(PlchostPath() + " validate --json", "%R0001\r\n17-%R0001\n%i1\n%\xe9");
  EXPECT_EQ(run.status, 1);
  const std::vector<json> lines = JsonLines(run.output);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["text"], "%R0001");
  EXPECT_EQ(lines[0]["result"], true);
  EXPECT_EQ(lines[1]["messages"],
            json::array({Message("Error T02_3:  Invalid Address  (Error in ID).")}));
  EXPECT_EQ(lines[2]["canonical"], "%I0001");
  // A lone E9 byte is not valid UTF-8, so it has to be converted before it can stand in JSON.
  EXPECT_EQ(lines[3]["text"], "%\u00e9") << "8-bit characters as their Unicode namesakes";
  EXPECT_EQ(lines[3]["messages"], json::array({Message("Error T02_2:  Invalid Address Type")}));
}

TEST(ValidateCommandTest, BlankLinesAndCommentsAreSkippedAndEveryResultNamesItsLine) {
  const std::string list =
      "# the pumps\n%R0001\n\n   \t\n  # spare\n%X0001\n\r\n#%R0002\n3-%M0017*";
  const CommandResult asJson = RunCommand(PlchostPath() + " validate --json", list);
  EXPECT_EQ(asJson.status, 1) << "one address is wrong";
  const std::vector<json> lines = JsonLines(asJson.output);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["line"], 2);
  EXPECT_EQ(lines[0]["text"], "%R0001");
  EXPECT_EQ(lines[1]["line"], 6);
  EXPECT_EQ(lines[1]["result"], false);
  EXPECT_EQ(lines[2]["line"], 9);
  EXPECT_EQ(lines[2]["canonical"], "3-%M0017*");
  const CommandResult readable = RunCommand(PlchostPath() + " validate", list);
  const std::vector<std::string> texts = Lines(readable.output);
  ASSERT_EQ(texts.size(), 3u);
  // The quoted text is padded to 15 columns so that the results line up: 8 characters and 7 spaces
  // here, 11 and 4 in the last line.
  EXPECT_TRUE(texts[0].starts_with("2: '%R0001'       true")) << texts[0];
  EXPECT_TRUE(texts[1].starts_with("6: '%X0001'       false")) << texts[1];
  EXPECT_TRUE(texts[2].starts_with("9: '3-%M0017*'    true")) << texts[2];
}

// A list without any address succeeds with empty output, and skipped lines do not affect the
// status of the one valid address.
TEST(ValidateCommandTest, AListOfCommentsOnlyIsNoFailure) {
  const CommandResult run =
      RunCommand(PlchostPath() + " validate", "# nothing yet\n\n%R1\n  #%X1\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Lines(run.output).size(), 1u);
  const CommandResult none = RunCommand(PlchostPath() + " validate --json", "\n# none\n");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.output, "");
}

struct CheckOption {
  const char* options;
  bool result;
  // Lets GoogleTest name the parameter by its options in test output; without it the struct would
  // be printed as raw bytes.
  friend void PrintTo(const CheckOption& check, std::ostream* out) { *out << check.options; }
};

class ValidateCheckTest : public testing::TestWithParam<CheckOption> {};

// A failed check differs from a rejected text: the record is still filled and no message appears,
// so only result and the exit status tell the two outcomes apart.
TEST_P(ValidateCheckTest, AFailedCheckFillsTheRecordAndShowsNothing) {
  const CommandResult run =
      RunCommand(PlchostPath() + " validate --json " + GetParam().options + " %I0009*");
  EXPECT_EQ(run.status, GetParam().result ? 0 : 1) << run.errors;
  const std::vector<json> lines = JsonLines(run.output);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["result"], GetParam().result);
  EXPECT_EQ(lines[0]["filled"], true);
  EXPECT_EQ(lines[0]["typeClass"], 1);
  EXPECT_EQ(lines[0]["messages"], json::array());
}

// The last row passes the class check and fails the size check, which shows that both must hold.
INSTANTIATE_TEST_SUITE_P(Options, ValidateCheckTest,
                         testing::Values(CheckOption{"--check-class 1", true},
                                         CheckOption{"--check-class 0", false},
                                         CheckOption{"--check-size bit", true},
                                         CheckOption{"--check-size word", false},
                                         CheckOption{"--check-class 1 --check-size word", false}));

// The messages array stays in the output but is empty, and the status is still 1.
TEST(ValidateCommandTest, SilentShowsNoMessageButStillFails) {
  const CommandResult run = RunCommand(PlchostPath() + " validate --json --silent %X0001 %R1");
  EXPECT_EQ(run.status, 1);
  const std::vector<json> lines = JsonLines(run.output);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["result"], false);
  EXPECT_EQ(lines[0]["messages"], json::array());
  EXPECT_EQ(lines[1]["canonical"], "%R0001");
}

TEST(ValidateCommandTest, PrintsOneReadableLinePerText) {
  const CommandResult run = RunCommand(PlchostPath() + " validate 3-%R0100 %X0001");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      run.output,
      "1: '3-%R0100'     true   compiled 3 9 0 99 3       typeClass 0  bitAccess 0  resolved "
      "1  canonical '3-%R0100'\n"
      "2: '%X0001'       false  message: Error T02_2:  Invalid Address Type (style 0x30, help "
      "0)\n");
}

// Status 2 keeps a bad option or a module that cannot be loaded apart from status 1, an address
// that failed.
TEST(ValidateCommandTest, UsageAndLoadErrorsExitWithTwo) {
  EXPECT_EQ(RunCommand(PlchostPath() + " validate --check-size byte %R1").status, 2);
  EXPECT_EQ(RunCommand(PlchostPath() + " validate --check-class x %R1").status, 2);
  const CommandResult load = RunCommand(PlchostPath() + " --module /nonexistent validate %R1");
  EXPECT_EQ(load.status, 2);
  EXPECT_EQ(load.output, "");
}

struct Refusal {
  const char* options;
  const char* text;
  const char* check;   // refusedBy
  const char* reason;  // what follows "refused by the " in the readable line
};

TEST(ValidateCommandTest, AnAddressThatACheckRefusedSaysWhichCheckAndWhy) {
  // Bits are counted from 0 within a word, so %I0002 is at bit 1 and %Q0009* at bit 8, and neither
  // starts a word. In the last row the address has the class asked for, so the size check is the
  // one that refuses.
  const Refusal cases[] = {
      {"--check-class 1", "%R1", "class",
       "class check: asked for typeClass 1, the address has typeClass 0"},
      {"--check-class 0 --check-size bit", "%I1", "class",
       "class check: asked for typeClass 0, the address has typeClass 1"},
      {"--check-size bit", "%R1", "size", "size check: asked for a bit, the address holds words"},
      {"--check-class 0 --check-size bit", "3-%AI0002", "class",
       "class check: asked for typeClass 0, the address has typeClass 1"},
      {"--check-size word", "%I0002", "size",
       "size check: asked for a word, the address is at bit 1 of a word, and a word starts only "
       "at bit 0"},
      {"--check-class 1 --check-size word", "%Q0009*", "size",
       "size check: asked for a word, the address is at bit 8 of a word, and a word starts only "
       "at bit 0"},
  };
  for (const Refusal& test : cases) {
    SCOPED_TRACE(std::string(test.options) + " " + test.text);
    // The quotes keep the shell from treating the * of %Q0009* as a file name pattern.
    const std::string command =
        PlchostPath() + " validate " + test.options + " '" + test.text + "'";
    const CommandResult asJson = RunCommand(command + " --json");
    EXPECT_EQ(asJson.status, 1);
    const std::vector<json> lines = JsonLines(asJson.output);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["filled"], true);
    EXPECT_EQ(lines[0]["refusedBy"], test.check);
    EXPECT_EQ(lines[0]["reason"], test.reason);
    const CommandResult readable = RunCommand(command);
    // The readable line carries the same reason as the JSON, and nothing may follow it.
    EXPECT_TRUE(readable.output.ends_with("  refused by the " + std::string(test.reason) + "\n"))
        << readable.output;
  }
}

// %R1 passes both checks, and %X1 already fails as a text. In both cases the two keys are absent,
// not null as the fields of a rejected text are.
TEST(ValidateCommandTest, NoReasonWhereNoCheckRefused) {
  const CommandResult run =
      RunCommand(PlchostPath() + " validate --json --check-class 0 --check-size word %R1 %X1");
  const std::vector<nlohmann::json> lines = JsonLines(run.output);
  ASSERT_EQ(lines.size(), 2u);
  for (const nlohmann::json& line : lines) {
    EXPECT_FALSE(line.contains("refusedBy")) << line;
    EXPECT_FALSE(line.contains("reason")) << line;
  }
}

}  // namespace
