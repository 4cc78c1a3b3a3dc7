/*
 * Checks two choices a save makes: whether this process may save over a file at all, and whether
 * the bytes go into a new file or into the existing one. The first suite forks a child that takes
 * another user's ids, saves, and hands its answer back as an exit status, while an inotify watch
 * in the parent shows whether a refused save touched the folder. The second suite puts an error in
 * place of the new file's creation and tells the two ways of writing apart by the inode number.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gesnpx/platform/file/SafeSave.h"
#include "support/FaultyFileSystem.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// The new image is the shorter one, so a write in place must also cut the file: without the cut,
// 70 'n' would be followed by the last 30 'o'.
const Bytes kOld(100, 'o');
const Bytes kNew(70, 'n');

struct stat Status(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// Whether anything in a folder was made, removed, renamed or written from now on.
class FolderChanges {
 public:
  // The queue does not block, so that Any() answers at once when nothing happened. Opening for
  // reading, reading and listing raise none of the events asked for here, so the checks of a test
  // do not count as changes.
  explicit FolderChanges(const fs::path& folder)
      : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(watch_, folder.c_str(),
                                  IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                      IN_ATTRIB | IN_CLOSE_WRITE),
              0);
  }
  ~FolderChanges() { ::close(watch_); }
  FolderChanges(const FolderChanges&) = delete;
  FolderChanges& operator=(const FolderChanges&) = delete;

  // The events are queued by the time the change that made them has returned.
  bool Any() const {
    std::array<char, 4096> events{};
    // With an empty queue read gives -1 with EAGAIN. The events it does read are taken off the
    // queue, so a second call does not see them again.
    return ::read(watch_, events.data(), events.size()) > 0;
  }

 private:
  int watch_;
};

constexpr uid_t kOwner = 4101;
constexpr gid_t kOwnersGroup = 4101;
constexpr uid_t kThirdUser = 4103;
constexpr gid_t kThirdUsersGroup = 4103;

// The save of path made by a process of its own with these ids and no supplementary group:
// its answer, or nothing when the process could not take them.
std::optional<bool> SaveInProcessOf(uid_t real, uid_t effective, gid_t group,
                                    const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The order matters: once the user ids are given up, the process may no longer change its
    // groups. The saved id becomes the effective one too, so the child cannot return to root.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
        ::setresuid(real, effective, effective) != 0) {
      ::_exit(2);
    }
    ::_exit(SaveFileSafely(path.c_str(), kNew) ? 0 : 1);
  }
  int status = 0;
  // Exit status 0 means saved, 1 refused and 2 that the ids were not taken. The last, a failed
  // fork and a child ended by a signal give no answer, so that none of them passes for a refusal.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) > 1) {
    return std::nullopt;
  }
  return WEXITSTATUS(status) == 0;
}

struct SaverCase {
  const char* name;
  // The two rows whose real and effective users differ tell the ids apart: a check by the real
  // user, as access() makes, would give the opposite answer for both.
  uid_t realUser;
  uid_t effectiveUser;
  gid_t group;
  bool saved;
  friend void PrintTo(const SaverCase& saver, std::ostream* out) { *out << saver.name; }
};

class SaveByAnotherUserTest : public testing::TestWithParam<SaverCase> {};

// The file is its owner's, with the owner's write bit and none for anyone else, in a folder
// where everyone may make files: only the owner's process may save it.
TEST_P(SaveByAnotherUserTest, OnlyTheEffectiveOwnerSavesAFileOnlyItsOwnerMayWrite) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "the files and processes of other users are made by root";
  }
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  ASSERT_EQ(::chown(path.c_str(), kOwner, kOwnersGroup), 0);
  fs::permissions(path, fs::perms(0644));
  fs::permissions(folder.Root(), fs::perms(0777));
  // Watched only from here, since the chown and the permission changes above would count as
  // changes themselves.
  const FolderChanges changes(folder.Root());

  const std::optional<bool> saved =
      SaveInProcessOf(GetParam().realUser, GetParam().effectiveUser, GetParam().group, path);
  ASSERT_TRUE(saved.has_value()) << "the saving process did not run";
  EXPECT_EQ(*saved, GetParam().saved);
  EXPECT_EQ(ReadBytes(path), GetParam().saved ? kNew : kOld);
  const struct stat after = Status(path);
  EXPECT_EQ(after.st_uid, kOwner);
  EXPECT_EQ(after.st_gid, kOwnersGroup);
  EXPECT_EQ(after.st_mode & 07777, 0644u);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
  if (!GetParam().saved) {
    EXPECT_FALSE(changes.Any()) << "a refused save makes no file beside the target either";
  }
}

INSTANTIATE_TEST_SUITE_P(Savers, SaveByAnotherUserTest,
                         testing::Values(SaverCase{"AThirdUser", kThirdUser, kThirdUser,
                                                   kThirdUsersGroup, false},
                                         SaverCase{"AThirdUsersProgramThatTheOwnerRuns", kOwner,
                                                   kThirdUser, kThirdUsersGroup, false},
                                         SaverCase{"TheOwner", kOwner, kOwner, kOwnersGroup, true},
                                         SaverCase{"TheOwnersProgramThatAThirdUserRuns", kThirdUser,
                                                   kOwner, kOwnersGroup, true}),
                         [](const testing::TestParamInfo<SaverCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

struct RefusedNewFileCase {
  const char* name;
  int error;     // of the creation of the new file beside the target
  bool inPlace;  // the target is written in place; false: the save fails
  friend void PrintTo(const RefusedNewFileCase& refused, std::ostream* out) {
    *out << refused.name;
  }
};

class RefusedNewFileTest : public testing::TestWithParam<RefusedNewFileCase> {};

TEST_P(RefusedNewFileTest, AFolderThatAllowsNoNewFileGetsTheExistingFileWrittenInPlace) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  const ino_t before = Status(path).st_ino;
  FaultyFileSystem system(FileStep::kCreate, 1, GetParam().error);
  bool saved = false;
  {
    const ScopedFileSystem installed(system);
    saved = SaveFileSafely(path.c_str(), kNew);
  }
  EXPECT_EQ(system.Calls(FileStep::kCreate), 1) << "one new file was asked for";
  EXPECT_EQ(saved, GetParam().inPlace);
  EXPECT_EQ(ReadBytes(path), GetParam().inPlace ? kNew : kOld);
  // A file renamed over the target would bring another inode number. The same number shows that
  // the new bytes went into the old file or, after EIO, that nothing took its place.
  EXPECT_EQ(Status(path).st_ino, before);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

INSTANTIATE_TEST_SUITE_P(Errors, RefusedNewFileTest,
                         testing::Values(RefusedNewFileCase{"NoPermission", EACCES, true},
                                         RefusedNewFileCase{"NotPermitted", EPERM, true},
                                         RefusedNewFileCase{"InputOutputError", EIO, false}),
                         [](const testing::TestParamInfo<RefusedNewFileCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

}  // namespace
