#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace {

struct Failure {
  std::string commandLine;
  std::string input;
  std::string error;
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
      {plchost + " validate --json", std::string("%R0001\n%R0002\0junk\n", 19),
       "plchost: validate: line 2: holds a NUL byte\n"},
      {plchost + " rebuild", std::string("255 9 0 99 3\0\n", 14),
       "plchost: rebuild: line 1: holds a NUL byte\n"},
  };
}

TEST(InputOutputTest, AFailureToReadOrWriteExitsWithTwoAndOneLine) {
  for (const Failure& failure : Failures()) {
    const CommandResult run = RunCommand(failure.commandLine, failure.input);
    EXPECT_EQ(run.status, 2) << failure.commandLine;
    EXPECT_EQ(run.output, "") << failure.commandLine;
    EXPECT_EQ(run.errors, failure.error) << failure.commandLine;
  }
}

}  // namespace
