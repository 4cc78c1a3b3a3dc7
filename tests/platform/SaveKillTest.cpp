// Saves killed at random points, by a process of their own: the file is always whole.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gesnpx/platform/file/SafeSave.h"
#include "support/SaveLoopProcess.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 100;
constexpr uid_t kUser = 65534;

struct KillCase {
  const char* name;
  bool inPlace;  // the saves write in place: a user's file in a folder that takes no new file
  std::size_t first;
  std::size_t second;
  friend void PrintTo(const KillCase& kill, std::ostream* out) { *out << kill.name; }
};

class SaveKillTest : public testing::TestWithParam<KillCase> {};

TEST_P(SaveKillTest, LeavesTheOldBytesOrTheNewAndAnotherSaveRemovesItsLeftovers) {
  const KillCase& loop = GetParam();
  if (loop.inPlace && ::geteuid() != 0) {
    GTEST_SKIP() << "the user's file in a folder of root's is made by root";
  }
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  const Bytes first(loop.first, 'a');
  const Bytes second(loop.second, 'b');
  WriteBytes(path, first);
  if (loop.inPlace) {
    ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);
    fs::permissions(folder.Root(), fs::perms(0555));
  }
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> saves(0, 3);
  std::uniform_int_distribution<unsigned> spin(0, 200000);
  for (int round = 0; round < kRounds; ++round) {
    {
      SaveLoop saving(path, loop.first, loop.second, loop.inPlace);
      ASSERT_TRUE(saving.WaitForSaves(saves(random))) << "a save failed, round " << round;
      std::atomic<unsigned> spun{0};  // a random short while, so that the kill lands anywhere
      for (const unsigned steps = spin(random); spun.load(std::memory_order_relaxed) < steps;) {
        spun.fetch_add(1, std::memory_order_relaxed);
      }
      ASSERT_TRUE(saving.Kill()) << "a save failed, round " << round;
    }
    const Bytes now = ReadBytes(path);
    ASSERT_TRUE(now == first || now == second)
        << "round " << round << " of seed " << seed << ": " << now.size() << " bytes";
  }
  fs::permissions(folder.Root(), fs::perms(0700));
  EXPECT_TRUE(SaveFileSafely(path.c_str(), second));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"target.atr"});
}

// In place, a process killed between the write and the cut of a shorter image leaves the
// longer image's tail, so those saves keep one length.
INSTANTIATE_TEST_SUITE_P(Saves, SaveKillTest,
                         testing::Values(KillCase{"Replaced", false, 52, 196},
                                         KillCase{"InPlace", true, 196, 196}),
                         [](const testing::TestParamInfo<KillCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

}  // namespace
