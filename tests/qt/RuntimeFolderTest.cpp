// The private runtime folder of a Qt run without XDG_RUNTIME_DIR: gone at every end a run can
// catch, and an abandoned one gone with the next run, which leaves a live run's alone, and every
// folder that is not a run's.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/RunningProgram.h"
#include "support/ScratchFolder.h"

namespace {

class RuntimeFolderTest : public testing::Test {
 protected:
  // A run that is still playing once its first line is read: it prints more states than a pipe
  // holds, and waits for the test to read them.
  std::unique_ptr<RunningProgram> StartLongRun() {
    std::vector<std::string> arguments{PlchostPath(), "settings",  folder_.Path("link.atr"),
                                       "--json",      "--backend", "qt"};
    for (int dump = 0; dump < 200; ++dump) {
      arguments.insert(arguments.end(), {"--do", "dump"});
    }
    auto run = std::make_unique<RunningProgram>(arguments, Environment());
    EXPECT_TRUE(run->WaitForLines(R"({"event":"state")"));
    return run;
  }

  std::vector<std::string> Environment() const {
    return {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM=offscreen", "TMPDIR=" + temporary_.Root().string()};
  }

  // A run from start to end, on a file of its own: a long run holds its file while it lives.
  int ShortRun() {
    RunningProgram run({PlchostPath(), "settings", folder_.Path("short.atr"), "--backend", "qt",
                        "--do", "key:Escape"},
                       Environment());
    return run.Finish().status;
  }

  const ScratchFolder folder_;
  const ScratchFolder temporary_;
};

class EndingSignalTest : public RuntimeFolderTest, public testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, RemovesTheFolderAndEndsTheRunAsTheSignalDoes) {
  const auto run = StartLongRun();
  const std::vector<std::string> held = temporary_.Names();
  ASSERT_EQ(held.size(), 1u) << "the run's folder";
  // What a session bus started for the run keeps there.
  const std::filesystem::path inside = temporary_.Root() / held.front() / "dbus-1" / "services";
  std::filesystem::create_directories(inside);
  WriteBytes((inside / "service").string(), Bytes{'s'});
  run->Signal(GetParam());
  const RunningProgram::Ended ended = run->Finish();
  EXPECT_EQ(ended.signal, GetParam());
  EXPECT_TRUE(temporary_.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& paramInfo) {
                           return std::string(sigabbrev_np(paramInfo.param));
                         });

TEST_F(RuntimeFolderTest, AKilledRunsFolderGoesWithTheNextRunAndALiveRunsStays) {
  {
    const auto killed = StartLongRun();
    killed->Signal(SIGKILL);
    ASSERT_EQ(killed->Finish().signal, SIGKILL);
  }
  const std::vector<std::string> abandoned = temporary_.Names();
  ASSERT_EQ(abandoned.size(), 1u) << "no process can catch SIGKILL";

  const auto live = StartLongRun();
  const std::vector<std::string> held = temporary_.Names();
  ASSERT_EQ(held.size(), 1u) << "the abandoned folder went";
  EXPECT_NE(held, abandoned);

  EXPECT_EQ(ShortRun(), 0);
  EXPECT_EQ(temporary_.Names(), held) << "the live run's folder stays";

  live->Signal(SIGTERM);
  live->Finish();
  EXPECT_TRUE(temporary_.Names().empty());
}

TEST_F(RuntimeFolderTest, AUsersFolderNamedAsARunsStaysWithWhatItHolds) {
  const std::filesystem::path mine = temporary_.Root() / "plchost-runtime-abc123";
  std::filesystem::create_directory(mine);
  WriteBytes((mine / "notes.txt").string(), Bytes{'m', 'i', 'n', 'e'});
  EXPECT_EQ(ShortRun(), 0);
  EXPECT_EQ(ReadBytes((mine / "notes.txt").string()), (Bytes{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(temporary_.Names(), std::vector<std::string>{"plchost-runtime-abc123"});
}

// What marks a run's folder names that very folder: a copy of one, marker and all, is a user's.
TEST_F(RuntimeFolderTest, ACopyOfAKilledRunsFolderStaysWhenTheFolderGoes) {
  {
    const auto killed = StartLongRun();
    killed->Signal(SIGKILL);
    ASSERT_EQ(killed->Finish().signal, SIGKILL);
  }
  const std::vector<std::string> abandoned = temporary_.Names();
  ASSERT_EQ(abandoned.size(), 1u);
  const std::filesystem::path copy = temporary_.Root() / "plchost-runtime-copied";
  std::filesystem::copy(temporary_.Root() / abandoned.front(), copy,
                        std::filesystem::copy_options::recursive);
  ASSERT_FALSE(std::filesystem::is_empty(copy));
  EXPECT_EQ(ShortRun(), 0);
  EXPECT_EQ(temporary_.Names(), std::vector<std::string>{"plchost-runtime-copied"});
}

// Qt's own fallback would be a folder beside the missing one's parent: at the root.
TEST_F(RuntimeFolderTest, ATemporaryFolderThatIsMissingGivesWayToTmp) {
  const std::filesystem::path atTheRoot =
      std::filesystem::path("/") / ("runtime-" + std::string(::getpwuid(::geteuid())->pw_name));
  const bool wasThere = std::filesystem::exists(atTheRoot);
  RunningProgram run(
      {PlchostPath(), "settings", folder_.Path("link.atr"), "--backend", "qt", "--do",
       "key:Escape"},
      {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM=offscreen", "TMPDIR=" + temporary_.Path("missing")});
  const RunningProgram::Ended ended = run.Finish();
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.errors, "");
  EXPECT_EQ(std::filesystem::exists(atTheRoot), wasThere);
  EXPECT_TRUE(temporary_.Names().empty());
}

TEST_F(RuntimeFolderTest, ALinkNamedAsAFolderIsNeitherFollowedNorRemoved) {
  const ScratchFolder elsewhere;
  WriteBytes(elsewhere.Path("kept"), Bytes{'k'});
  const std::filesystem::path link = temporary_.Root() / "plchost-runtime-linked";
  std::filesystem::create_directory_symlink(elsewhere.Root(), link);
  EXPECT_EQ(ShortRun(), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(elsewhere.Path("kept")), Bytes{'k'});
  EXPECT_EQ(temporary_.Names(), std::vector<std::string>{"plchost-runtime-linked"});
}

}  // namespace
