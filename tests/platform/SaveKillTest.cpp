// Saves killed at random points, by a process of their own: the file is always whole.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gesnpx/platform/file/SafeSave.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 100;
constexpr uid_t kUser = 65534;

// save_loop running on a file, reporting each save through a pipe; started by the launcher
// given, a program and its arguments, when there is one.
class SaveLoop {
 public:
  SaveLoop(const std::string& path, std::size_t first, std::size_t second, bool unprivileged,
           std::vector<std::string> launcher = {}) {
    launched_ = !launcher.empty();
    std::vector<std::string> arguments = std::move(launcher);
    for (std::string argument :
         {std::string(SAVE_LOOP_PATH), path, std::to_string(first), std::to_string(second)}) {
      arguments.push_back(std::move(argument));
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
      throw std::runtime_error("no pipe");
    }
    process_ = ::fork();
    if (process_ == 0) {
      // Only calls that are safe between fork and exec.
      const bool ready = ::dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO &&
                         (!unprivileged || (::setgroups(0, nullptr) == 0 && ::setgid(kUser) == 0 &&
                                            ::setuid(kUser) == 0));
      if (ready) {
        ::execv(argv[0], argv.data());
      }
      ::_exit(127);
    }
    ::close(ends[1]);
    progress_ = ends[0];
  }
  ~SaveLoop() {
    if (process_ > 0) {
      Kill();
    }
    ::close(progress_);
  }
  SaveLoop(const SaveLoop&) = delete;
  SaveLoop& operator=(const SaveLoop&) = delete;

  // Waits until count more saves are done; false when the process ended first.
  bool WaitForSaves(int count) {
    for (char done = 0; count > 0; --count) {
      if (::read(progress_, &done, 1) != 1) {
        return false;
      }
    }
    return true;
  }

  // Kills the process and waits for it; true when the kill ended it, false when it had ended
  // on its own (a failed save). Through a launcher the answer is the launcher's, which may not
  // pass the signal on.
  bool Kill() {
    // A launcher that waits for save_loop, as unshare does, is left to reap it, so that once
    // the launcher is waited for, nothing of the loop runs or holds a lock any more.
    if (launched_) {
      const std::string children =
          "/proc/" + std::to_string(process_) + "/task/" + std::to_string(process_) + "/children";
      std::ifstream listed(children);
      for (pid_t child = 0; listed >> child;) {
        ::kill(child, SIGKILL);
      }
    } else {
      ::kill(process_, SIGKILL);
    }
    int status = 0;
    ::waitpid(std::exchange(process_, -1), &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  bool launched_ = false;
  pid_t process_ = -1;
  int progress_ = -1;
};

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

}  // namespace
