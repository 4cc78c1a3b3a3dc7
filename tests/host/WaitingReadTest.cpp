// plchost on a regular file whose read waits: no command waits for its bytes.
#include <gtest/gtest.h>

#include <string>

#include "support/AtrFiles.h"
#include "support/RunCommand.h"
#include "support/WaitingFile.h"

namespace {

struct WaitingReadCase {
  const char* name;
  const char* command;  // FILE stands for the file's path
  int status;
  const char* output;
  const char* errors;
  friend void PrintTo(const WaitingReadCase& waiting, std::ostream* out) { *out << waiting.name; }
};

std::string WithPath(std::string text, const std::string& path) {
  for (std::size_t at = text.find("FILE"); at != std::string::npos; at = text.find("FILE", at)) {
    text.replace(at, 4, path);
    at += path.size();
  }
  return text;
}

class WaitingReadTest : public testing::TestWithParam<WaitingReadCase> {};

// The file's bytes, which come only after a long wait, are those of a file of this driver: a
// command that waited for them would tell of that file.
TEST_P(WaitingReadTest, TheCommandEndsWithoutTheFilesBytes) {
  const WaitingFile file(AtrFileWithIds(16));
  if (file.Unavailable()) {
    GTEST_SKIP() << *file.Unavailable();
  }
  const CommandResult run =
      RunCommand(PlchostPath() + " " + WithPath(GetParam().command, file.Path()));
  EXPECT_EQ(run.status, GetParam().status) << run.errors;
  EXPECT_EQ(run.output, WithPath(GetParam().output, file.Path()));
  EXPECT_EQ(run.errors, WithPath(GetParam().errors, file.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WaitingReadTest,
    testing::Values(WaitingReadCase{"Check", "atr check FILE --json", 1,
                                    "{\"exists\":true,\"matches\":false}\n", ""},
                    WaitingReadCase{"Show", "atr show FILE", 1, "", "plchost: cannot read FILE\n"},
                    WaitingReadCase{
                        "Settings", "settings FILE --set parity=odd", 1,
                        "message  Error M02_5:  Unable to open PLC attributes file (*.atr). (style "
                        "0x30, help 0)\nmessage  Enter a whole number from 1 to 255. (style 0x30, "
                        "help 0)\n",
                        "plchost: \"Ok\" refused timeout '0'; nothing saved\n"}),
    [](const testing::TestParamInfo<WaitingReadCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

}  // namespace
