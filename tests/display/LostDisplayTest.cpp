// plchost settings --backend qt on an X server that is killed while the dialog runs: the run
// ends as Qt ends it, with its line and status 1, whether the dialog waits for a user or plays
// a script, and leaves the file and the temporary folder as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/AtrFiles.h"
#include "support/RunCommand.h"
#include "support/RunningProgram.h"
#include "support/ScratchFolder.h"
#include "xdisplay/XSession.h"

namespace {

using testing::HasSubstr;
using testing::Not;

struct LostDuring {
  std::string name;
  std::vector<std::string> actions;
  std::string seen;  // the server is killed once this line has been printed
  int times;         // so many times
  // Where Qt waits for events, it notices itself, through its own connection or Xlib's, and
  // says so in words of its own; a script ends with the first.
  bool scripted;
};

void PrintTo(const LostDuring& lost, std::ostream* out) {
  *out << lost.name;
}

// Actions that print more than a pipe holds, so that many are left to play when the server
// goes: the first dump is printed while the script plays, and those after it wait for the
// test to read them.
std::vector<std::string> Repeated(const std::string& action) {
  std::vector<std::string> actions;
  for (int repeat = 0; repeat < 300; ++repeat) {
    actions.insert(actions.end(), {"--do", action, "--do", "dump"});
  }
  actions.insert(actions.end(), {"--do", "key:Enter"});
  return actions;
}

const LostDuring kLosses[] = {
    {"AUsersRun", {}, R"({"event":"focus")", 1, false},
    {"Pastes", Repeated("paste:7006:AB"), R"({"event":"state")", 2, true},
    {"TypedCharacters", Repeated("type:7006:A"), R"({"event":"state")", 2, true},
    {"KeysPressed", Repeated("key:Tab"), R"({"event":"state")", 2, true},
};

class LostDisplayTest : public testing::TestWithParam<LostDuring> {};

TEST_P(LostDisplayTest, EndsTheRunAsQtDoesAndLeavesTheFileAsItWas) {
  std::string why;
  std::optional<XSession> session = XSession::Start(why);
  if (!session) {
    GTEST_SKIP() << "no real display: " << why;
  }
  const ScratchFolder folder;
  const ScratchFolder temporary;
  const std::string file = folder.Path("link.atr");
  WriteBytes(file, AtrFileWithIds(3));
  std::vector<std::string> arguments{PlchostPath(), "settings", file, "--json", "--backend", "qt"};
  arguments.insert(arguments.end(), GetParam().actions.begin(), GetParam().actions.end());
  RunningProgram run(arguments, {"DISPLAY=" + session->Display(), "QT_QPA_PLATFORM=xcb",
                                 "XDG_RUNTIME_DIR", "TMPDIR=" + temporary.Root().string()});
  ASSERT_TRUE(run.WaitForLines(GetParam().seen, GetParam().times));

  session->KillServer();
  const RunningProgram::Ended ended = run.Finish();
  EXPECT_EQ(ended.status, 1);
  if (GetParam().scripted) {
    EXPECT_EQ(ended.errors, "The X11 connection broke (error 1). Did the X11 server die?\n");
  } else {
    EXPECT_THAT(ended.errors, testing::StartsWith("The X11 connection broke"));
  }
  EXPECT_THAT(ended.lines, Not(testing::Contains(HasSubstr(R"({"event":"closed")"))));
  EXPECT_THAT(ended.lines, Not(testing::Contains(HasSubstr(R"({"event":"launch")"))));
  EXPECT_EQ(ReadBytes(file), AtrFileWithIds(3));
  EXPECT_TRUE(temporary.Names().empty()) << "the runtime folder went with the run";
}

INSTANTIATE_TEST_SUITE_P(Runs, LostDisplayTest, testing::ValuesIn(kLosses),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
