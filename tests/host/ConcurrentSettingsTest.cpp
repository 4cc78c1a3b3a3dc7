// plchost settings beside other programs that hold or change its file: a scripted run reads,
// changes and saves the file as one step, and says what it did itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/AtrFiles.h"
#include "support/LockHolder.h"
#include "support/LockWaiter.h"
#include "support/RunCommand.h"
#include "support/RunningProgram.h"
#include "support/ScratchFolder.h"

namespace {

// A settings run with values, its summary in plain ASCII.
RunningProgram StartSettings(const std::string& path, const std::string& setting) {
  return RunningProgram({PlchostPath(), "settings", path, "--set", setting}, {"LC_ALL=C"});
}

TEST(ConcurrentSettingsTest, TwoRunsAtOnceBothSaveTheirChange) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  WriteBytes(path, AtrFileWith({{2, "KEEP"}}));
  // Another reader's lock lets both runs read at once, if they may, and holds off every save
  // until both wait for it.
  std::optional<LockHolder> reader(std::in_place, path, LockKind::kFlockShared);
  ASSERT_TRUE(reader->Held());
  RunningProgram parity = StartSettings(path, "parity=odd");
  RunningProgram baud = StartSettings(path, "baud=19200");
  ASSERT_TRUE(WaitUntilWaitingForLock(parity.Pid(), path));
  ASSERT_TRUE(WaitUntilWaitingForLock(baud.Pid(), path));
  reader.reset();
  const RunningProgram::Ended parityRun = parity.Finish();
  const RunningProgram::Ended baudRun = baud.Finish();
  EXPECT_EQ(parityRun.status, 0) << parityRun.errors;
  EXPECT_EQ(baudRun.status, 0) << baudRun.errors;
  EXPECT_EQ(parityRun.lines, (std::vector<std::string>{"parity None -> Odd", "saved to " + path}));
  EXPECT_EQ(baudRun.lines, (std::vector<std::string>{"baud 9600 -> 19200", "saved to " + path}));
  Bytes both = AtrFileWith({{2, "KEEP"}});
  both[kParityAt] = 1;
  both[kBaudAt] = 4;
  EXPECT_EQ(ReadBytes(path), both);
}

TEST(ConcurrentSettingsTest, ARunThatCannotHoldItsFileSaysSoAndLeavesIt) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const Bytes before = AtrFileWith({{2, "KEEP"}});
  WriteBytes(path, before);
  // A reader's lock: the module's own read would go on beside it, but no save would.
  const LockHolder other(path, LockKind::kFlockShared);
  ASSERT_TRUE(other.Held());
  const std::string why = path + " is in use by another program: process " +
                          std::to_string(other.Process()) +
                          " holds a lock on it (for 3 s); no dialog opened, nothing saved";
  for (const char* json : {"", " --json"}) {
    SCOPED_TRACE(json);
    const CommandResult run =
        RunCommand(PlchostPath() + " settings " + path + json + " --set parity=odd");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errors, "plchost: " + why + "\n");
    EXPECT_EQ(run.output, *json == '\0'
                              ? ""
                              : R"({"event":"summary","changed":[],"saved":null,"why":")" + why +
                                    R"(","defaultsWritten":false})" + "\n");
    EXPECT_EQ(ReadBytes(path), before);
  }
}

TEST(ConcurrentSettingsTest, ARunThatSavesNothingSaysSoWhateverAnotherProgramDidToTheFile) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  WriteBytes(path, AtrFileWith({{2, "KEEP"}}));
  std::optional<LockHolder> other(std::in_place, path, LockKind::kFlockExclusive);
  ASSERT_TRUE(other->Held());
  RunningProgram run = StartSettings(path, "baud=19200");
  ASSERT_TRUE(WaitUntilWaitingForLock(run.Pid(), path));
  // The other program saves the very value the run gives, while the run waits.
  Bytes theirs = AtrFileWith({{2, "KEEP"}});
  theirs[kBaudAt] = 4;
  WriteBytes(path, theirs);
  other.reset();
  const RunningProgram::Ended ended = run.Finish();
  EXPECT_EQ(ended.status, 0) << ended.errors;
  EXPECT_EQ(ended.lines, std::vector<std::string>{"no field changed; nothing saved"});
  EXPECT_EQ(ReadBytes(path), theirs);
}

}  // namespace
