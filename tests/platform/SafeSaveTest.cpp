/*
 * Saves through SaveFileSafely onto files in a scratch folder, then checks the result, the bytes,
 * the inode and the names left in the folder. An inode that changed shows that a new file was
 * renamed over the target; one that stayed shows a write in place, which is how files with a
 * second name or an owner that cannot be kept are saved. Where a step has to fail, a
 * FaultyFileSystem is installed by a ScopedFileSystem around the save. Later cases cover name
 * collisions, locks and the marked files that killed saves leave behind.
 */
#include "gesnpx/platform/file/SafeSave.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/FaultyFileSystem.h"
#include "support/LockHolder.h"
#include "support/ScratchFolder.h"
#include "support/UnprivilegedScope.h"

namespace {

namespace fs = std::filesystem;

// The two images differ in letter and length, so a mixture of them shows: kNew written over kOld
// without a cut would leave 30 'o's after its 70 'n's.
const Bytes kOld(100, 'o');
const Bytes kNew(70, 'n');  // five writes of at most 16 bytes

bool Save(const std::string& path, const Bytes& bytes) {
  return SaveFileSafely(path.c_str(), bytes);
}

// Follows links, unlike Status below. A failed stat is recorded without stopping the test, and the
// zeroed structure then gives inode 0.
ino_t Inode(const std::string& path) {
  // The keyword struct is needed because the function stat has the same name and hides the type.
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

fs::perms Permissions(const std::string& path) {
  return fs::status(path).permissions();
}

using Names = std::vector<std::string>;

TEST(SafeSaveTest, CreatesANewFileWithTheUsualPermissions) {
  ScratchFolder folder;
  // The umask belongs to the whole process, so it is put back before the first expectation. With
  // 027, a file asked for with 0666 ends as 0640, the mode expected below.
  const mode_t previous = ::umask(027);
  const bool saved = Save(folder.Path("new.atr"), kNew);
  ::umask(previous);
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadBytes(folder.Path("new.atr")), kNew);
  EXPECT_EQ(Permissions(folder.Path("new.atr")), fs::perms(0640));
  EXPECT_EQ(folder.Names(), Names{"new.atr"});
}

TEST(SafeSaveTest, ReplacesALongerFileByANewOne) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  // A new file exists beside the old one until the rename, so the two cannot share an inode
  // number. That makes a changed number reliable proof of a replacement.
  const ino_t before = Inode(path);
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_NE(Inode(path), before) << "renamed over, not written in place";
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

class SafeSavePermissionTest : public testing::TestWithParam<unsigned> {};

TEST_P(SafeSavePermissionTest, KeepsThePermissionBitsOfTheTarget) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  fs::permissions(path, fs::perms(GetParam()));
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(Permissions(path), fs::perms(GetParam()));
}

// Some of these modes hold bits that a umask such as 022 takes away at creation: 0666 would become
// 0644. They survive only if the save sets the mode of the new file explicitly.
INSTANTIATE_TEST_SUITE_P(Modes, SafeSavePermissionTest,
                         testing::Values(0600u, 0604u, 0640u, 0664u, 0666u, 0750u));

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // name, destination; @ the folder
  bool targetExists;                                       // data/real.atr
  // GoogleTest finds this friend by the type of its argument and prints the case by name;
  // otherwise it would dump the raw bytes of the structure.
  friend void PrintTo(const LinkCase& link, std::ostream* out) { *out << link.name; }
};

class SafeSaveLinkTest : public testing::TestWithParam<LinkCase> {};

// The save has to replace the file at the end of the links. A rename onto link.atr itself would
// put a regular file in the place of the link.
TEST_P(SafeSaveLinkTest, WritesThroughTheLinkAndKeepsIt) {
  ScratchFolder folder;
  fs::create_directory(folder.Path("data"));
  if (GetParam().targetExists) {
    WriteBytes(folder.Path("data/real.atr"), kOld);
  }
  Names rootNames{"data"};
  // Expects real.atr even in the dangling case, where the save has to create it at the link's
  // destination.
  Names dataNames{"real.atr"};
  // Makes each link and files its name under the folder it lands in. In the Chain case link.atr
  // goes to the root list and data/hop.atr adds hop.atr to the data list. Its destination real.atr
  // is relative to the folder of the link, so it means data/real.atr.
  for (const auto& [name, destination] : GetParam().links) {
    // An '@' at the front gives way to the scratch folder, known only at run time:
    // "@/data/real.atr" becomes the root followed by "/data/real.atr".
    const std::string to =
        destination.front() == '@' ? folder.Root().string() + destination.substr(1) : destination;
    fs::create_symlink(to, folder.Path(name));
    (name.rfind("data/", 0) == 0 ? dataNames : rootNames).push_back(fs::path(name).filename());
  }
  std::sort(rootNames.begin(), rootNames.end());
  std::sort(dataNames.begin(), dataNames.end());

  EXPECT_TRUE(Save(folder.Path("link.atr"), kNew));
  EXPECT_TRUE(fs::is_symlink(folder.Path("link.atr")));
  EXPECT_EQ(ReadBytes(folder.Path("data/real.atr")), kNew);
  EXPECT_EQ(folder.Names(), rootNames);
  // A directory iterator gives entries in no particular order, hence the sort before the
  // comparison. An extra name here would be a new file left beside the real target.
  Names inData;
  for (const auto& entry : fs::directory_iterator(folder.Path("data"))) {
    inData.push_back(entry.path().filename());
  }
  std::sort(inData.begin(), inData.end());
  EXPECT_EQ(inData, dataNames);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SafeSaveLinkTest,
    testing::Values(
        LinkCase{"Relative", {{"link.atr", "data/real.atr"}}, true},
        LinkCase{"Absolute", {{"link.atr", "@/data/real.atr"}}, true},
        LinkCase{"Chain", {{"link.atr", "data/hop.atr"}, {"data/hop.atr", "real.atr"}}, true},
        LinkCase{"Dangling", {{"link.atr", "data/real.atr"}}, false}),
    [](const testing::TestParamInfo<LinkCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// Each link names the other, so following them never reaches a file. The save has to give up and
// leave both links as they are.
TEST(SafeSaveTest, RefusesALinkLoop) {
  ScratchFolder folder;
  fs::create_symlink("loop.atr", folder.Path("link.atr"));
  fs::create_symlink("link.atr", folder.Path("loop.atr"));
  EXPECT_FALSE(Save(folder.Path("link.atr"), kNew));
  EXPECT_EQ(folder.Names(), (Names{"link.atr", "loop.atr"}));
}

struct RefusedCase {
  const char* name;
  const char* path;  // in the folder, which holds the folder sub and the pipe pipe
  friend void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }
};

class SafeSaveRefusalTest : public testing::TestWithParam<RefusedCase> {};

// Opening a pipe for writing normally waits for a reader, and none comes here, so the save has to
// turn the pipe away without such a wait. The checks afterwards also show that neither sub nor
// pipe was replaced.
TEST_P(SafeSaveRefusalTest, AnswersFalseAndCreatesNothing) {
  ScratchFolder folder;
  fs::create_directory(folder.Path("sub"));
  ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0644), 0);
  const std::string path = *GetParam().path ? folder.Path(GetParam().path) : "";
  EXPECT_FALSE(Save(path, kNew));
  EXPECT_EQ(folder.Names(), (Names{"pipe", "sub"}));
  EXPECT_TRUE(fs::is_empty(folder.Path("sub")));
  EXPECT_TRUE(fs::is_fifo(folder.Path("pipe")));
}

INSTANTIATE_TEST_SUITE_P(Paths, SafeSaveRefusalTest,
                         testing::Values(RefusedCase{"Empty", ""},
                                         RefusedCase{"MissingFolder", "missing/file.atr"},
                                         RefusedCase{"AFolder", "sub"},
                                         RefusedCase{"APipe", "pipe"}),
                         [](const testing::TestParamInfo<RefusedCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

// An unprivileged user's save of target.atr, which holds the old bytes.
class SafeSaveAsUserTest : public testing::Test {
 protected:
  SafeSaveAsUserTest() { WriteBytes(path, kOld); }

  // The order of these members matters. The user changes first, so the folder and the file belong
  // to the unprivileged user, and the folder is removed before the former user returns. Root would
  // pass over the permission bits on which these tests depend.
  UnprivilegedScope user;
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
};

TEST_F(SafeSaveAsUserTest, NeverReplacesAFileThisProcessMayNotWrite) {
  // A rename needs write permission on the folder only, and the folder still grants it. The
  // refusal therefore has to come from a check of the target itself.
  fs::permissions(path, fs::perms(0444));
  EXPECT_FALSE(Save(path, kNew));
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

TEST_F(SafeSaveAsUserTest, WritesInPlaceWhereTheFolderAllowsNoNewFile) {
  const ino_t before = Inode(path);
  // Without write permission on the folder no new file can be made beside the target, yet the
  // target itself can still be opened for writing. That leaves the write in place as the only way.
  fs::permissions(folder.Root(), fs::perms(0555));
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(Inode(path), before);
  EXPECT_FALSE(Save(folder.Path("new.atr"), kNew)) << "no file to write in place";
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

TEST_F(SafeSaveAsUserTest, AnErrorWritingInPlaceIsAFalseResult) {
  fs::permissions(folder.Root(), fs::perms(0555));
  // Makes the first write fail. As the folder admits no new file, that write is one onto the
  // target itself.
  FaultyFileSystem system(FileStep::kWrite, 1);
  {
    ScopedFileSystem installed(system);
    EXPECT_FALSE(Save(path, kNew));
  }
  EXPECT_EQ(ReadBytes(path), kOld);
}

// One fault of a save: the given occurrence of the step fails, counted from 1, so kWrite with 3
// lets two writes pass first.
struct SaveFault {
  FileStep step;
  int occurrence;
  friend void PrintTo(const SaveFault& fault, std::ostream* out) {
    *out << FileStepName(fault.step) << fault.occurrence;
  }
};

class SafeSaveFaultTest : public testing::TestWithParam<SaveFault> {};

TEST_P(SafeSaveFaultTest, LeavesTheOldFileAndNoNewOne) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  FaultyFileSystem system(GetParam().step, GetParam().occurrence);
  // Splits the 70 bytes of kNew into writes of 16, 16, 16, 16 and 6, so that a fault can strike
  // before, between and at the last of them.
  system.LimitWrites(16);
  // Starts as the opposite of the expected answer, so the check below passes only on a value that
  // the save returned.
  bool saved = true;
  {
    // Lives only as long as the save, so the reads and listings that follow do not run with the
    // faulty system installed.
    ScopedFileSystem installed(system);
    saved = Save(path, kNew);
  }
  // Guards against an empty pass: if a save came to make fewer calls of a step, the fault would
  // never strike and the case would prove nothing.
  EXPECT_GE(system.Calls(GetParam().step), GetParam().occurrence) << "the fault was met";
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

// The folder is the first open and the target the second; the first close is that of the new
// file before its rename. The one fcntl makes the descriptor that holds the new file's lock
// until the save ends.
INSTANTIATE_TEST_SUITE_P(
    Steps, SafeSaveFaultTest,
    testing::Values(SaveFault{FileStep::kOpen, 1}, SaveFault{FileStep::kOpen, 2},
                    SaveFault{FileStep::kCreate, 1}, SaveFault{FileStep::kFlags, 1},
                    SaveFault{FileStep::kMode, 1}, SaveFault{FileStep::kWrite, 1},
                    SaveFault{FileStep::kWrite, 2}, SaveFault{FileStep::kWrite, 3},
                    SaveFault{FileStep::kWrite, 4}, SaveFault{FileStep::kWrite, 5},
                    SaveFault{FileStep::kFlush, 1}, SaveFault{FileStep::kClose, 1},
                    SaveFault{FileStep::kRename, 1}),
    [](const testing::TestParamInfo<SaveFault>& paramInfo) {
      // Test names have to be unique within a suite, and kWrite alone appears five times, so the
      // occurrence is part of the name.
      return FileStepName(paramInfo.param.step) + std::to_string(paramInfo.param.occurrence);
    });

TEST(SafeSaveTest, AFolderThatCannotBeSyncedDoesNotFailTheSave) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  // The second flush is that of the folder and comes after the rename. By then the new bytes stand
  // under the target's name, so its failure does not turn the answer into false.
  FaultyFileSystem system(FileStep::kFlush, 2);
  ScopedFileSystem installed(system);
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(system.Calls(FileStep::kFlush), 2) << "the file, then its folder";
  EXPECT_EQ(ReadBytes(path), kNew);
}

TEST_F(SafeSaveAsUserTest, SavesInAFolderThatMayNotBeListed) {
  // Write and search permission without read: files can be made and renamed, but the folder cannot
  // be listed or opened for reading. Neither the look for leftovers nor the sync of the folder may
  // be a condition of the save.
  fs::permissions(folder.Root(), fs::perms(0333));
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(ReadBytes(path), kNew);
  // Read permission has to return before Names can list the folder.
  fs::permissions(folder.Root(), fs::perms(0700));
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

}  // namespace

namespace {

// Describes the entry itself and does not follow a link. As in Inode, a failure is recorded and
// the zeroed structure is returned.
struct stat Status(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// A file with a second name, which a save can only write in place.
struct TwoNames {
  // Stands before path and other, whose initialisers call it; members are initialised in the order
  // of their declaration.
  ScratchFolder folder;
  std::string path = folder.Path("target.atr");
  std::string other = folder.Path("other.atr");
  explicit TwoNames(const Bytes& bytes) {
    WriteBytes(path, bytes);
    // Both names now share one inode. A rename over path would part them and leave the old bytes
    // under other, which is why such a file is written in place.
    fs::create_hard_link(path, other);
  }
};

struct InPlaceFault {
  const char* name;
  // 70 makes the file shorter than its old 100 bytes and 130 makes it longer. With writes of 16
  // bytes, the eighth write of 130 covers bytes 112 to 127, wholly past the old end.
  std::size_t newLength;  // of a new image of 'n's over kOld
  // Two faults let the restore fail after the save. With a flush fault at 1 and a write fault at
  // 6, the image takes writes 1 to 5, its sync fails, and the sixth write is the first of the
  // restore.
  std::vector<FileFault> faults;
  // Stays true for a failed sync of the restore: the old bytes have been written back by then,
  // though the save still answers false.
  bool restored;  // the old bytes are back; false where the restore itself failed
  friend void PrintTo(const InPlaceFault& fault, std::ostream* out) { *out << fault.name; }
};

class SafeSaveInPlaceFaultTest : public testing::TestWithParam<InPlaceFault> {};

// Unlike a replacement, a write in place changes the only copy, so a failure part way has to be
// undone from the old bytes read beforehand. The answer is false whether or not that succeeds.
TEST_P(SafeSaveInPlaceFaultTest, PutsTheOldBytesBackAndAnswersFalse) {
  TwoNames file(kOld);
  const Bytes image(GetParam().newLength, 'n');
  FaultyFileSystem system(GetParam().faults);
  system.LimitWrites(16);
  bool saved = true;
  {
    ScopedFileSystem installed(system);
    saved = Save(file.path, image);
  }
  // Each fault of the list must have been met; otherwise a case meant to break the restore could
  // pass on the first failure alone.
  for (const FileFault& fault : GetParam().faults) {
    EXPECT_GE(system.Calls(fault.step), fault.occurrence) << FileStepName(fault.step);
  }
  EXPECT_FALSE(saved);
  // After a failed restore the content is left unchecked, since it may be a mixture. The link
  // count and the names below still have to hold.
  if (GetParam().restored) {
    EXPECT_EQ(ReadBytes(file.path), kOld);
  }
  EXPECT_EQ(Status(file.path).st_nlink, 2u);
  EXPECT_EQ(file.folder.Names(), (Names{"other.atr", "target.atr"}));
}

// The folder is the first open; kOld is seven writes of 16 bytes, 70 bytes five.
INSTANTIATE_TEST_SUITE_P(
    Steps, SafeSaveInPlaceFaultTest,
    testing::Values(
        InPlaceFault{"Open", 70, {{FileStep::kOpen, 2}}, true},
        InPlaceFault{"ReadOfTheOldBytes", 70, {{FileStep::kRead, 1}}, true},
        InPlaceFault{"FirstWrite", 70, {{FileStep::kWrite, 1}}, true},
        InPlaceFault{"ThirdWrite", 70, {{FileStep::kWrite, 3}}, true},
        InPlaceFault{"LastWrite", 70, {{FileStep::kWrite, 5}}, true},
        InPlaceFault{"WritePastTheOldEnd", 130, {{FileStep::kWrite, 8}}, true},
        InPlaceFault{"CutToTheShorterLength", 70, {{FileStep::kTruncate, 1}}, true},
        InPlaceFault{"SyncOfAShorterImage", 70, {{FileStep::kFlush, 1}}, true},
        InPlaceFault{"SyncOfALongerImage", 130, {{FileStep::kFlush, 1}}, true},
        InPlaceFault{"SyncOfTheRestore", 70, {{FileStep::kFlush, 1}, {FileStep::kFlush, 2}}, true},
        InPlaceFault{
            "WriteOfTheRestore", 70, {{FileStep::kFlush, 1}, {FileStep::kWrite, 6}}, false},
        InPlaceFault{
            "CutOfTheRestore", 130, {{FileStep::kFlush, 1}, {FileStep::kTruncate, 2}}, false}),
    [](const testing::TestParamInfo<InPlaceFault>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// A file of two names, longer than a save keeps in memory: bytes, a hole, bytes, a hole.
Bytes LongFileWithHoles(const std::string& path) {
  // 3 MiB in all: 100 'o's at the start, zeros up to 2 MiB, 1000 'p's there, then zeros to the
  // end. The letters past the first 70 bytes show whether the part that a short image cuts off
  // comes back at its right offset.
  Bytes bytes(std::size_t{3} << 20, 0);
  std::fill_n(bytes.begin(), 100, 'o');
  std::fill_n(bytes.begin() + (std::size_t{2} << 20), 1000, 'p');
  WriteBytes(path, bytes);
  return bytes;
}

class SafeSaveOverALongFileTest : public testing::TestWithParam<bool> {};

// The parameter says whether the save fails. The second name forces a write in place, and the 70
// bytes of kNew cut nearly all of the 3 MiB, so the restore needs the tail that was kept in a file
// of its own.
TEST_P(SafeSaveOverALongFileTest, PutsTheWholeOldFileBackOrSavesInPlace) {
  const bool fails = GetParam();
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  const Bytes old = LongFileWithHoles(path);
  fs::create_hard_link(path, folder.Path("other.atr"));
  // Occurrences count from 1, so 0 sets no fault and the save runs through.
  FaultyFileSystem system(FileStep::kFlush, fails ? 1 : 0);  // the sync after the cut
  bool saved = !fails;
  {
    ScopedFileSystem installed(system);
    saved = Save(path, kNew);
  }
  EXPECT_EQ(saved, !fails);
  // Reads by the other name, so the check also shows that the shared file itself was written or
  // restored, not a new one under path.
  EXPECT_EQ(ReadBytes(folder.Path("other.atr")), fails ? old : kNew);
  EXPECT_EQ(folder.Names(), (Names{"other.atr", "target.atr"})) << "the kept tail is gone";
}

INSTANTIATE_TEST_SUITE_P(Saves, SafeSaveOverALongFileTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& paramInfo) {
                           return std::string(paramInfo.param ? "Failed" : "Done");
                         });

// The folder's mode forces a write in place and at the same time forbids the extra file for the
// tail. The save has to refuse before it changes a byte, since it could not undo the change.
TEST_F(SafeSaveAsUserTest, ALongFileInAFolderThatAllowsNoNewFileIsLeftAsItWas) {
  const Bytes old = LongFileWithHoles(path);
  fs::permissions(folder.Root(), fs::perms(0555));
  EXPECT_FALSE(Save(path, kNew)) << "its tail could be kept nowhere";
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

TEST(SafeSaveTest, AFailedCloseAfterTheSyncKeepsTheNewBytesWrittenInPlace) {
  TwoNames file(kOld);
  // The first close of a write in place comes after the sync, when the new bytes are already
  // stored, so its failure is no reason to restore. In a replacement the first close precedes the
  // rename, and there a failure does fail the save.
  FaultyFileSystem system(FileStep::kClose, 1);
  {
    ScopedFileSystem installed(system);
    EXPECT_TRUE(Save(file.path, kNew));
  }
  EXPECT_EQ(ReadBytes(file.path), kNew);
}

// The other name has to show the new bytes too, and the link count has to stay 2; a rename would
// have left the old bytes under other.atr.
TEST(SafeSaveTest, WritesAFileOfTwoNamesInPlaceForBoth) {
  TwoNames file(kOld);
  const ino_t before = Inode(file.path);
  EXPECT_TRUE(Save(file.path, kNew));
  EXPECT_EQ(ReadBytes(file.path), kNew);
  EXPECT_EQ(ReadBytes(file.other), kNew);
  EXPECT_EQ(Inode(file.path), before);
  EXPECT_EQ(Status(file.path).st_nlink, 2u);
  EXPECT_EQ(file.folder.Names(), (Names{"other.atr", "target.atr"}));
}

constexpr uid_t kUser = 65534;       // the unprivileged user of UnprivilegedScope
constexpr gid_t kNoGroup = 65534;    // and its group
constexpr gid_t kOtherGroup = 4242;  // a group that user is not in

struct OwnerCase {
  const char* name;
  bool asUser;  // the save runs as kUser; as root otherwise
  uid_t owner;
  gid_t group;
  // May hold the set-group bit, as in 02640, so the check masks with 07777 and not with 0777.
  unsigned mode;
  // False where a new file could not be given the same owner and group: an ordinary user cannot
  // give a file to root, nor to a group it is not in. Those files are written in place, which
  // leaves the ownership untouched.
  bool renamed;  // the file is replaced by a new one; written in place otherwise
  friend void PrintTo(const OwnerCase& value, std::ostream* out) { *out << value.name; }
};

class SafeSaveOwnerTest : public testing::TestWithParam<OwnerCase> {};

TEST_P(SafeSaveOwnerTest, KeepsTheOwnerGroupAndPermissionBits) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "files of other users are made by root";
  }
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  // Comes before the permissions are set, because a change of owner or group may clear the
  // set-group bit.
  ASSERT_EQ(::chown(path.c_str(), GetParam().owner, GetParam().group), 0);
  fs::permissions(path, fs::perms(GetParam().mode));
  // Lets the unprivileged user make files here, so a write in place in these cases comes from the
  // ownership and not from a closed folder.
  fs::permissions(folder.Root(), fs::perms(0777));  // anyone may make new files there
  const ino_t before = Inode(path);
  {
    // An optional lets the scope start only for the cases that need it and still end at the
    // closing brace, so the checks run as root again.
    std::optional<UnprivilegedScope> user;
    if (GetParam().asUser) {
      user.emplace();
    }
    EXPECT_TRUE(Save(path, kNew));
  }
  const struct stat after = Status(path);
  EXPECT_EQ(after.st_uid, GetParam().owner);
  EXPECT_EQ(after.st_gid, GetParam().group);
  EXPECT_EQ(after.st_mode & 07777, GetParam().mode);
  // Compares two truth values: the inode has to change exactly when the case expects a
  // replacement.
  EXPECT_EQ(after.st_ino != before, GetParam().renamed);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SafeSaveOwnerTest,
    testing::Values(OwnerCase{"RootSavesAUsersFile", false, kUser, kNoGroup, 0640, true},
                    OwnerCase{"RootSavesASetGroupFile", false, kUser, kOtherGroup, 02640, true},
                    OwnerCase{"UserSavesItsOwnFile", true, kUser, kNoGroup, 0644, true},
                    OwnerCase{"UserSavesRootsFile", true, 0, 0, 0666, false},
                    OwnerCase{"UserSavesItsFileOfAGroupItIsNotIn", true, kUser, kOtherGroup, 0664,
                              false}),
    [](const testing::TestParamInfo<OwnerCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(SafeSaveTest, AnOwnerThatCannotBeGivenToTheNewFileMakesTheSaveWriteInPlace) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  const ino_t before = Inode(path);
  // EPERM is the answer a process gets when it may not give a file away. Other faults of the new
  // file fail the save, but this one sends it to the write in place, and the new file already made
  // has to be gone afterwards.
  FaultyFileSystem system(FileStep::kOwner, 1, EPERM);
  {
    ScopedFileSystem installed(system);
    EXPECT_TRUE(Save(path, kNew));
  }
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(Inode(path), before);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

Bytes Intruder() {
  // Takes all elements of kIntruderBytes but the last, as the content expected in the files that
  // occupied a name first.
  return Bytes(std::begin(kIntruderBytes), std::end(kIntruderBytes) - 1);
}

TEST(SafeSaveTest, ANameAlreadyTakenIsLeftToItsFileAndTheNextNameIsUsed) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  FaultyFileSystem system;
  // The first name the save tries is already taken. The save must neither overwrite nor remove
  // that file, and must go on to another name.
  system.CollideFirst(1);
  {
    ScopedFileSystem installed(system);
    EXPECT_TRUE(Save(path, kNew));
  }
  EXPECT_EQ(ReadBytes(path), kNew);
  ASSERT_EQ(system.Intruders().size(), 1u);
  EXPECT_EQ(ReadBytes(folder.Path(system.Intruders().front())), Intruder());
  EXPECT_EQ(folder.Names(), (Names{system.Intruders().front(), "target.atr"}));
}

TEST(SafeSaveTest, WhenEveryNameIsTakenTheOldFileAndTheirFilesStay) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  FaultyFileSystem system;
  // Makes every attempt collide, so the save has to stop after a limited number of names; without
  // a limit this test would not end.
  system.CollideFirst(std::numeric_limits<int>::max());
  {
    ScopedFileSystem installed(system);
    EXPECT_FALSE(Save(path, kNew));
  }
  EXPECT_EQ(ReadBytes(path), kOld);
  // Without at least one intruder the loop below would check nothing.
  ASSERT_FALSE(system.Intruders().empty());
  for (const std::string& name : system.Intruders()) {
    EXPECT_EQ(ReadBytes(folder.Path(name)), Intruder()) << name;
  }
  // One more than the intruders, for the target: the save left no file of its own.
  EXPECT_EQ(folder.Names().size(), system.Intruders().size() + 1);
}

// Makes the current folder another one for the lifetime of a scope.
class CurrentFolder {
 public:
  // Remembers the old folder before changing it. The current folder belongs to the whole process,
  // so other code sees the change while this object lives.
  explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~CurrentFolder() { fs::current_path(previous_); }
  // A copy would also go back to the old folder when it ended, perhaps while the first object was
  // still in use.
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path previous_;
};

struct BareNameCase {
  const char* name;
  bool exists;
  // Needs exists to be true as well, since a hard link can only be made to a file that is there.
  bool secondName;  // the target has another name, so that it is written in place
  friend void PrintTo(const BareNameCase& bare, std::ostream* out) { *out << bare.name; }
};

class SafeSaveBareNameTest : public testing::TestWithParam<BareNameCase> {};

TEST_P(SafeSaveBareNameTest, SavesTheFileOfTheCurrentFolder) {
  ScratchFolder folder;
  Names names{"target.atr"};
  if (GetParam().exists) {
    WriteBytes(folder.Path("target.atr"), kOld);
  }
  if (GetParam().secondName) {
    fs::create_hard_link(folder.Path("target.atr"), folder.Path("other.atr"));
    // Goes to the front because "other.atr" sorts before "target.atr", and the names are compared
    // in sorted order.
    names.insert(names.begin(), "other.atr");
  }
  {
    // The path saved is a name without a folder part, so it depends on the current folder. The old
    // one is back before the scratch folder is removed.
    CurrentFolder here(folder.Root());
    EXPECT_TRUE(Save("target.atr", kNew));
  }
  EXPECT_EQ(ReadBytes(folder.Path("target.atr")), kNew);
  EXPECT_EQ(folder.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(Targets, SafeSaveBareNameTest,
                         testing::Values(BareNameCase{"New", false, false},
                                         BareNameCase{"Replaced", true, false},
                                         BareNameCase{"InPlace", true, true}),
                         [](const testing::TestParamInfo<BareNameCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

// The number of a process that has ended and been waited for.
pid_t GoneProcess() {
  // The child leaves at once through _exit, which runs no exit handlers and does not flush output
  // buffers copied from the parent. Waiting for it reaps it, after which its number names no
  // process until the system uses it again.
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  EXPECT_GT(child, 0);
  EXPECT_EQ(::waitpid(child, nullptr, 0), child);
  return child;
}

enum class EntryKind { kFile, kLockedFile, kFolder, kLink };

// A file held open with the exclusive lock that a running save holds on its new file.
class LockedFile {
 public:
  // A flock lock belongs to the open file and not to the process, so it conflicts with a save in
  // this same process, which opens the file separately. If the open fails, the descriptor is -1
  // and the lock below reports it.
  explicit LockedFile(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY)) {
    EXPECT_EQ(::flock(descriptor_, LOCK_EX | LOCK_NB), 0) << path;
  }
  // Lets a vector move these objects when it grows. The source is left with -1, so its destructor
  // does not close the descriptor and drop the lock now held by the new object.
  LockedFile(LockedFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  LockedFile& operator=(LockedFile&&) = delete;
  ~LockedFile() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }

 private:
  int descriptor_;
};

struct Leftover {
  std::string name;
  EntryKind kind;
  bool removed;
};

const std::string kMarked = ".target.atr.~gesnpx-";  // and 16 hexadecimal digits

TEST(SafeSaveTest, RemovesTheNewFilesThatKilledSavesLeftBesideTheTargetAndNothingElse) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  const std::string gone = std::to_string(GoneProcess());
  // Two entries have the mark, 16 lowercase hexadecimal digits, and no lock, and only they go. The
  // others each miss one condition: 15 or 17 digits, capitals, a 'g', a different prefix, a held
  // lock, or being a folder or a link. A name with the number of an ended process stays too, so
  // such a number is no sign of a leftover.
  const std::vector<Leftover> entries{
      {kMarked + "0123456789abcdef", EntryKind::kFile, true},
      {kMarked + "00000000000000a0", EntryKind::kFile, true},
      // A running save holds the lock of its file, whatever process namespace it runs in.
      {kMarked + "fedcba9876543210", EntryKind::kLockedFile, false},
      // A user's own files, which no save of ours names so.
      {".target.atr." + gone + "-3", EntryKind::kFile, false},
      {".target.atr." + std::to_string(::getpid()) + "-1", EntryKind::kFile, false},
      {kMarked + "0123456789abcde", EntryKind::kFile, false},
      {kMarked + "0123456789abcdef0", EntryKind::kFile, false},
      {kMarked + "0123456789ABCDEF", EntryKind::kFile, false},
      {kMarked + "0123456789abcdeg", EntryKind::kFile, false},
      {".target.atr.gesnpx-0123456789abcdef", EntryKind::kFile, false},
      {".other.atr.~gesnpx-0123456789abcdef", EntryKind::kFile, false},
      {"target.atr.~gesnpx-0123456789abcdef", EntryKind::kFile, false},
      {kMarked + "00000000000000f1", EntryKind::kFolder, false},
      {kMarked + "00000000000000f2", EntryKind::kLink, false},
  };
  Names kept{"target.atr"};
  // Declared outside the loop so that the locks last through the save; an object local to the loop
  // would release its lock at once.
  std::vector<LockedFile> locked;
  for (const Leftover& entry : entries) {
    const std::string at = folder.Path(entry.name);
    switch (entry.kind) {
      case EntryKind::kFile:
        WriteBytes(at, kOld);
        break;
      case EntryKind::kLockedFile:
        WriteBytes(at, kOld);
        locked.emplace_back(at);
        break;
      case EntryKind::kFolder:
        fs::create_directory(at);
        break;
      case EntryKind::kLink:
        fs::create_symlink("target.atr", at);
        break;
    }
    if (!entry.removed) {
      // The target and the entries not marked as removed are expected to remain. They are gathered
      // in table order, hence the sort before the comparison.
      kept.push_back(entry.name);
    }
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(folder.Names(), kept);
  EXPECT_EQ(ReadBytes(path), kNew);
  // The user's file has to keep its bytes as well as its name.
  EXPECT_EQ(ReadBytes(folder.Path(".target.atr." + gone + "-3")), kOld);
}

// Shared and read locks are tried as well as write locks, because any of them shows that the file
// is in use. Locks of flock and of fcntl do not see each other on local Linux file systems, so a
// save has to ask for both kinds before it removes a leftover.
class SafeSaveLockedLeftoverTest : public testing::TestWithParam<LockKind> {};

TEST_P(SafeSaveLockedLeftoverTest, AFileThatAnotherProgramHoldsLockedStays) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  const std::string name = kMarked + "0123456789abcdef";
  WriteBytes(folder.Path(name), kOld);
  bool saved = false;
  {
    const LockHolder other(folder.Path(name), GetParam());
    // Without the lock in place the save would rightly remove the file, so the test stops here if
    // the holder did not get it.
    ASSERT_TRUE(other.Held());
    saved = Save(path, kNew);
  }
  EXPECT_TRUE(saved);
  // The leftover comes first because '.' sorts before 't'.
  EXPECT_EQ(folder.Names(), (Names{name, "target.atr"}));
  EXPECT_EQ(ReadBytes(folder.Path(name)), kOld);
  EXPECT_TRUE(Save(path, kOld)) << "and once it lets go, the next save removes it";
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SafeSaveLockedLeftoverTest,
                         testing::Values(LockKind::kFlockShared, LockKind::kPosixRead,
                                         LockKind::kPosixWrite, LockKind::kOfdRead,
                                         LockKind::kOfdWrite),
                         [](const testing::TestParamInfo<LockKind>& paramInfo) {
                           return std::string(LockKindName(paramInfo.param));
                         });

TEST(SafeSaveTest, AFolderThatCannotBeListedKeepsItsLeftoversAndStillSaves) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  const std::string leftover = kMarked + "0123456789abcdef";
  WriteBytes(folder.Path(leftover), kOld);
  // The listing only serves to find leftovers. When it fails, they stay for a later save and this
  // one goes on.
  FaultyFileSystem system(FileStep::kList, 1);
  {
    ScopedFileSystem installed(system);
    EXPECT_TRUE(Save(path, kNew));
  }
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(folder.Names(), (Names{leftover, "target.atr"}));
}

// The new files of saves of target.atr in the folder.
Names NewFilesOf(const ScratchFolder& folder) {
  Names found;
  for (const std::string& name : folder.Names()) {
    // The leading dot keeps target.atr itself out of the result.
    if (name.starts_with(".target.atr.")) {
      found.push_back(name);
    }
  }
  return found;
}

TEST(SafeSaveTest, ANewFileThatARemoverOfLeftoversLockedFirstIsLeftToItAndTheNextNameIsUsed) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  // Declared outside the callback so that the lock is still held when the save asks for its own.
  std::optional<LockedFile> remover;
  FaultyFileSystem system;
  // Between the creation and the lock, another save takes the file for a leftover.
  system.BeforeFirstLockOfANewFile([&] {
    const Names made = NewFilesOf(folder);
    // A fatal assertion returns from the callback only; the save then continues, and the checks
    // after it still run.
    ASSERT_EQ(made.size(), 1u);
    // Locks the file first and removes its name next, in the order of a save clearing leftovers.
    // The open descriptor keeps the lock on the nameless file, so the save cannot lock what it
    // made and has to try another name.
    remover.emplace(folder.Path(made.front()));
    fs::remove(folder.Path(made.front()));
  });
  {
    ScopedFileSystem installed(system);
    EXPECT_TRUE(Save(path, kNew));
  }
  // Shows that the callback got as far as the lock; otherwise the race would not have been played.
  EXPECT_TRUE(remover.has_value());
  // One creation for the file that was given up and one for the file renamed over the target.
  EXPECT_EQ(system.Calls(FileStep::kCreate), 2);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

TEST(SafeSaveTest, ANewFileRemovedBeforeItsLockIsGivenUpAndTheNextNameIsUsed) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  FaultyFileSystem system;
  // Another save took the file for a leftover, removed it and let go of it.
  system.BeforeFirstLockOfANewFile([&] {
    const Names made = NewFilesOf(folder);
    ASSERT_EQ(made.size(), 1u);
    // The temporary takes the lock and releases it at the end of this statement. The save can
    // therefore lock its file without trouble, and has to notice by other means that the name is
    // gone before it relies on it for the rename.
    LockedFile{folder.Path(made.front())};
    fs::remove(folder.Path(made.front()));
  });
  {
    ScopedFileSystem installed(system);
    EXPECT_TRUE(Save(path, kNew));
  }
  EXPECT_EQ(system.Calls(FileStep::kCreate), 2);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

class SafeSaveWithoutLocksTest : public testing::TestWithParam<bool> {};

TEST_P(SafeSaveWithoutLocksTest, AFileSystemWithoutLocksStillSaves) {
  const bool inPlace = GetParam();
  TwoNames file(kOld);
  // With one name left the file is replaced, while two names force a write in place.
  if (!inPlace) {
    fs::remove(file.other);
  }
  const ino_t before = Inode(file.path);
  // Both kinds of lock answer ENOLCK, at the first call and at the second, so neither the target
  // nor the new file can be locked. A write in place makes no new file and never meets the second
  // flock fault.
  FaultyFileSystem system({{FileStep::kLock, 1},
                           {FileStep::kLock, 2},
                           {FileStep::kRecordLock, 1},
                           {FileStep::kRecordLock, 2}},
                          ENOLCK);
  {
    ScopedFileSystem installed(system);
    EXPECT_TRUE(Save(file.path, kNew));
  }
  EXPECT_EQ(system.Calls(FileStep::kLock), inPlace ? 1 : 2) << "the target's, and the new file's";
  EXPECT_EQ(ReadBytes(file.path), kNew);
  // The inode has to stay the same in the in-place case and has to differ in the other.
  EXPECT_EQ(Inode(file.path) == before, inPlace);
  EXPECT_EQ(file.folder.Names(),
            inPlace ? (Names{"other.atr", "target.atr"}) : Names{"target.atr"});
}

INSTANTIATE_TEST_SUITE_P(Saves, SafeSaveWithoutLocksTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& paramInfo) {
                           return std::string(paramInfo.param ? "InPlace" : "Replaced");
                         });

}  // namespace
