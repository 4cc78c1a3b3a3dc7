// plchost settings on both backends: the same script of actions on the real settings dialog
// prints the same events, field for field, and leaves the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

struct Script {
  const char* name;
  const char* actions;
};

void PrintTo(const Script& script, std::ostream* out) {
  *out << script.name;
}

const Script kScripts[] = {
    {"DefaultFileSaved", "--do dump --do click:7014"},
    {"DefaultIdChecks",
     "--do paste:7005:1ABC --do dump --do paste:7005:1234567A --do dump --do clear:7005 "
     "--do paste:7005:12345678 --do type:7005:7 --do type:7005:A1 --do key:Enter"},
    {"IdsAndLists",
     "--do type:7008:PLC3 --do type:7016:PLC9 --do select:7000:3 --do select:7002:2 "
     "--do select:7001:1 --do dump --do key:Enter"},
    {"ValidationFailures",
     "--do clear:7003 --do click:7014 --do dump --do type:7003:12a --do key:Enter "
     "--do clear:7003 --do type:7003:300 --do key:Enter --do dump --do close"},
    {"HelpTabAndEscape",
     "--do key:F1 --do click:3 --do key:Tab --do key:Tab --do dump --do key:Escape"},
    {"LimitsOfTheBoxes",
     "--do type:7006:ABCDEFGHIJ --do paste:7007:123456789 --do dump --do click:7014"},
    {"CancelAndClose", "--do type:7006:X --do click:7013"},
    {"ActionsRunOut", "--do type:7009:caf\xC3\xA9 --do select:7002:7"},
};

struct Outcome {
  CommandResult command;
  Bytes file;
};

Outcome Settings(const std::string& backend, const Script& script) {
  const ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  Outcome run{RunCommand(PlchostPath() + " settings " + path + " --json --backend " + backend +
                         " " + script.actions),
              {}};
  run.file = ReadBytes(path);
  return run;
}

class SettingsOnBothBackendsTest : public testing::TestWithParam<Script> {};

TEST_P(SettingsOnBothBackendsTest, TheQtDialogPrintsTheSameEventsAndWritesTheSameFile) {
  const Outcome headless = Settings("headless", GetParam());
  const Outcome qt = Settings("qt", GetParam());
  ASSERT_EQ(headless.command.status, 0) << headless.command.errors;
  EXPECT_EQ(qt.command.status, 0) << qt.command.errors;
  EXPECT_EQ(qt.command.output, headless.command.output);
  EXPECT_EQ(qt.file, headless.file);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SettingsOnBothBackendsTest, testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsScreenshotTest, SavesTheDialogAsItStandsAfterTheActionsBeforeIt) {
  const ScratchFolder folder;
  const std::string before = folder.Path("before.png");
  const std::string after = folder.Path("after.png");
  const CommandResult run = RunCommand(PlchostPath() + " settings " + folder.Path("link.atr") +
                                       " --backend qt --screenshot " + before +
                                       " --do type:7006:PLC1 --screenshot " + after);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Bytes first = ReadBytes(before);
  const Bytes second = ReadBytes(after);
  const Bytes png{0x89, 'P', 'N', 'G'};
  ASSERT_GE(first.size(), png.size());
  ASSERT_GE(second.size(), png.size());
  EXPECT_TRUE(std::equal(png.begin(), png.end(), first.begin()));
  EXPECT_TRUE(std::equal(png.begin(), png.end(), second.begin()));
  EXPECT_NE(first, second) << "the typed text shows in the second picture only";
}

TEST(SettingsScreenshotTest, NeedsTheQtBackend) {
  const ScratchFolder folder;
  const CommandResult run = RunCommand(PlchostPath() + " settings " + folder.Path("link.atr") +
                                       " --screenshot " + folder.Path("x.png"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("--backend qt"), std::string::npos) << run.errors;
}

}  // namespace
