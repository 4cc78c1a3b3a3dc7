// Every usage error of plchost: one line on standard error that begins "plchost:", nothing on
// standard output, exit status 2.
#include <gtest/gtest.h>

#include "support/RunCommand.h"

namespace {

struct UsageError {
  const char* arguments;
  const char* error;
};

TEST(UsageErrorTest, IsOneLineOnStandardErrorAndExitsWithTwo) {
  // Each text is the whole error line after the "plchost: " prefix. The rows cover a missing or
  // unknown command at both levels, surplus and missing arguments, and option values outside their
  // set or range. With --module x.so frob, the complaint is about the command word, not the
  // module.
  const UsageError cases[] = {
      {"", "a command is needed: info, atr, validate, rebuild, settings, types"},
      {"frob",
       "'frob' is no command; the commands are info, atr, validate, rebuild, settings, types"},
      {"--module x.so frob",
       "'frob' is no command; the commands are info, atr, validate, rebuild, settings, types"},
      {"atr", "atr: a command is needed: create, check, show"},
      {"atr frob x.atr", "atr: 'frob' is no command; the commands are create, check, show"},
      {"info --bogus", "The following argument was not expected: --bogus"},
      {"info extra", "The following argument was not expected: extra"},
      {"settings", "FILE is required"},
      {"validate --check-size byte %R1", "--check-size: byte not in {bit,word}"},
      {"validate --check-class 5 %R1", "--check-class: Value 5 not in range 0 to 1"},
      {"validate --check-class x %R1", "--check-class: Value x not in range 0 to 1"},
      {"--module", "--module: 1 required TEXT missing"},
  };
  for (const UsageError& test : cases) {
    SCOPED_TRACE(test.arguments);
    // The arguments are not quoted, so the shell splits them into words, and the empty row runs
    // plchost with no arguments at all.
    const CommandResult run = RunCommand(PlchostPath() + " " + test.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "plchost: " + std::string(test.error) + "\n");
  }
}

// Help that was asked for goes to standard output with status 0, the reverse of the cases above.
TEST(UsageErrorTest, HelpIsNoError) {
  const CommandResult run = RunCommand(PlchostPath() + " validate --help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("--check-class"), std::string::npos);
  EXPECT_EQ(run.errors, "");
}

}  // namespace
