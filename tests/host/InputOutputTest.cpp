#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace {

struct Failure {
  std::string commandLine;
  std::string input;
  std::string error;
  std::string output = "";  // what was printed before the failure
};

// The output lost, the input unreadable or no text: never success, always one line.
std::vector<Failure> Failures() {
  const std::string plchost = PlchostPath();
  std::string manyRecords;
  for (int line = 0; line < 1000; ++line) {
    manyRecords += "255 9 0 99 3\n";
  }
  // The parentheses put the folder in place of the standard input RunCommand gives.
  const std::string fromFolder = " <" GESNPX_SOURCE_DIR ")";
  return {
      {plchost + " info --json >/dev/full", "", "plchost: cannot write standard output\n"},
      {plchost + " rebuild >/dev/full", manyRecords, "plchost: cannot write standard output\n"},
      {plchost + " --help >/dev/full", "", "plchost: cannot write standard output\n"},
      {"(" + plchost + " validate" + fromFolder, "",
       "plchost: validate: cannot read standard input\n"},
      {"(" + plchost + " rebuild" + fromFolder, "",
       "plchost: rebuild: cannot read standard input\n"},
      {plchost + " validate", std::string("%R0001\n%R0002\0junk\n", 19),
       "plchost: validate: line 2: holds a NUL byte\n",
       "1: '%R0001'       true   compiled 255 9 0 0 0      typeClass 0  bitAccess 0  resolved 1  "
       "canonical '%R0001'\n"},
      {plchost + " rebuild", std::string("255 9 0 99 3\0\n", 14),
       "plchost: rebuild: line 1: holds a NUL byte\n"},
  };
}

TEST(InputOutputTest, AFailureToReadOrWriteExitsWithTwoAndOneLine) {
  for (const Failure& failure : Failures()) {
    const CommandResult run = RunCommand(failure.commandLine, failure.input);
    EXPECT_EQ(run.status, 2) << failure.commandLine;
    EXPECT_EQ(run.output, failure.output) << failure.commandLine;
    EXPECT_EQ(run.errors, failure.error) << failure.commandLine;
  }
}

// Standard input is read a block at a time: input that never ends, or a line that does not,
// stops at the first line refused, within a fraction of the memory it would take whole.
struct EndlessInput {
  const char* command;
  const char* input;  // a shell redirection or pipe
  const char* error;
  const char* output;  // the lines before it
};

TEST(InputOutputTest, InputWithoutEndStopsAtTheFirstLineRefused) {
  const EndlessInput cases[] = {
      {"validate", "</dev/zero", "plchost: validate: line 1: holds a NUL byte\n", ""},
      {"rebuild", "</dev/full", "plchost: rebuild: line 1: holds a NUL byte\n", ""},
      {"validate --json", "</dev/full", "plchost: validate: line 1: holds a NUL byte\n", ""},
      {"validate", "< <(tr '\\0' A </dev/zero)",
       "plchost: validate: line 1: is longer than 4096 bytes\n", ""},
      {"rebuild", "< <(printf '1 2 3 4 5\\n'; tr '\\0' ' ' </dev/zero)",
       "plchost: rebuild: line 2: is longer than 4096 bytes\n",
       "1: 1 2 3 4 5         bitAccess 1   true  '1-%G0778'\n"},
  };
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;  // the sanitizer reserves more address space than any limit allows
#else
  const std::string limit = "ulimit -v 204800; ";
#endif
  for (const EndlessInput& test : cases) {
    SCOPED_TRACE(test.command + std::string(" ") + test.input);
    const CommandResult run = RunCommand("bash -c \"" + limit + "exec " + PlchostPath() + " " +
                                         test.command + " " + test.input + "\"");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, test.error);
    EXPECT_EQ(run.output, test.output);
  }
}

TEST(InputOutputTest, ALineOfTheLongestLengthIsTakenAndOneByteMoreStopsTheRunThere) {
  const std::string longest(4096, 'R');
  const CommandResult taken =
      RunCommand(PlchostPath() + " validate --json", "%R1\n" + longest + "\r\n%R2");
  EXPECT_EQ(taken.status, 1) << taken.errors;
  EXPECT_EQ(taken.errors, "");
  ASSERT_EQ(std::count(taken.output.begin(), taken.output.end(), '\n'), 3);
  EXPECT_NE(taken.output.find("{\"line\":2,\"text\":\"" + longest + "\",\"result\":false"),
            std::string::npos);
  EXPECT_TRUE(taken.output.ends_with("\"canonical\":\"%R0002\",\"messages\":[]}\n"));

  const CommandResult refused =
      RunCommand(PlchostPath() + " validate --json", "%R1\n" + longest + "R\n%R2\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors, "plchost: validate: line 2: is longer than 4096 bytes\n");
  EXPECT_TRUE(refused.output.starts_with("{\"line\":1,\"text\":\"%R1\""));
  EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1)
      << "the run stops at the line refused";
}

}  // namespace
