// Saves of one file in a loop of their own, beside this process saving or reading the same
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "support/RunCommand.h"
#include "support/SaveLoopProcess.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSavesBeside = 500;

// A pid namespace of its own for a program: the processes outside are not there.
std::optional<std::vector<std::string>> PidNamespaceLauncher() {
  const CommandResult found = RunCommand("command -v unshare");
  if (found.status != 0) {
    return std::nullopt;
  }
  std::vector<std::string> launcher{found.output.substr(0, found.output.find('\n')), "--pid",
                                    "--fork", "--mount-proc", "--kill-child"};
  std::string probe;
  for (const std::string& part : launcher) {
    probe += part + " ";
  }
  if (RunCommand(probe + "true").status != 0) {
    return std::nullopt;
  }
  return launcher;
}

TEST(SaveBesideAnotherNamespaceTest, NoSaveRemovesTheNewFileOfASaveItCannotSee) {
  const std::optional<std::vector<std::string>> launcher = PidNamespaceLauncher();
  if (!launcher) {
    GTEST_SKIP() << "unshare cannot make a pid namespace here (it needs root or user namespaces)";
  }
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  const Bytes first(52, 'a');
  const Bytes second(196, 'b');
  WriteBytes(path, first);
  // The loop inside takes this process for ended, for it cannot see it.
  SaveLoop inside(path, first.size(), second.size(), false, *launcher);
  ASSERT_TRUE(inside.WaitForSaves(1)) << "the loop in its namespace did not start";
  int failed = 0;
  for (int save = 0; save < kSavesBeside; ++save) {
    failed += SaveFileSafely(path.c_str(), save % 2 == 0 ? second : first) ? 0 : 1;
  }
  EXPECT_EQ(failed, 0) << "of " << kSavesBeside << " saves beside the loop";
  EXPECT_TRUE(inside.WaitForSaves(1)) << "a save in the namespace failed";
  inside.Kill();
  const Bytes now = ReadBytes(path);
  EXPECT_TRUE(now == first || now == second) << now.size() << " bytes";
  EXPECT_TRUE(SaveFileSafely(path.c_str(), second)) << "and the killed loop's leftovers go";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"target.atr"});
}

constexpr int kReadsBeside = 20000;

// The whole file as a reader of the platform sees it; nothing when it did not open.
std::optional<Bytes> ReadThroughCFile(const std::string& path) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) {
    return std::nullopt;
  }
  Bytes bytes(256);
  const std::optional<UINT> got = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  bytes.resize(got.value_or(0));
  return bytes;
}

TEST(SaveBesideReadsTest, AReaderNeverSeesAFileThatAnInPlaceSaveHasHalfWritten) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  const Bytes first(52, 'a');
  const Bytes second(196, 'b');
  WriteBytes(path, second);
  // A second name makes every save write in place; a shorter image stands over the longer
  // one's tail until the cut.
  fs::create_hard_link(path, folder.Path("other.atr"));
  SaveLoop saving(path, first.size(), second.size(), false);
  ASSERT_TRUE(saving.WaitForSaves(1)) << "the loop did not start";
  int mixed = 0;
  int gaveUp = 0;  // the wait for the lock is bounded, and saves without a pause may outlast it
  Bytes seen;
  for (int read = 0; read < kReadsBeside; ++read) {
    const std::optional<Bytes> now = ReadThroughCFile(path);
    if (!now) {
      ++gaveUp;
    } else if (*now != first && *now != second) {
      ++mixed;
      seen = *now;
    }
  }
  const int saves = saving.SavesDone();
  EXPECT_EQ(mixed, 0) << "of " << kReadsBeside << " reads beside " << saves << " saves; one had "
                      << seen.size() << " bytes";
  EXPECT_GT(saves, 0) << "the saves ran beside the reads";
  EXPECT_LT(gaveUp, kReadsBeside / 100) << "reads that found the file locked for a second";
  EXPECT_TRUE(saving.WaitForSaves(1)) << "a save of the loop failed";
  EXPECT_EQ(fs::hard_link_count(path), 2u);
}

}  // namespace
