// Reads and saves of a file that another program holds locked: they give up after a short
// wait instead of waiting for as long as the lock is held.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "support/FaultyFileSystem.h"
#include "support/LockHolder.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Each parameterized test locks a scratch file through LockHolder, then opens it with CFile or
// saves it with SaveFileSafely. One table of locks feeds both suites: reads fail only under the
// writers' locks, while saves fail under the readers' locks too. The last test holds no lock and
// instead makes the query for record locks fail.
const Bytes kOld(100, 'o');
const Bytes kNew(70, 'n');

struct HeldLock {
  LockKind kind;
  bool stopsReads;  // a shared lock lets readers in; only a writer's lock keeps them out
};

// On a local Linux file system flock locks and fcntl record locks do not see each other, so a
// check for one kind would miss the other. Each kind is therefore listed with a shared and an
// exclusive form.
constexpr HeldLock kHeldLocks[] = {
    {LockKind::kFlockShared, false}, {LockKind::kFlockExclusive, true},
    {LockKind::kPosixRead, false},   {LockKind::kPosixWrite, true},
    {LockKind::kOfdRead, false},     {LockKind::kOfdWrite, true},
};

std::string NameOf(const testing::TestParamInfo<HeldLock>& paramInfo) {
  return LockKindName(paramInfo.param.kind);
}

class ReadUnderLockTest : public testing::TestWithParam<HeldLock> {};

TEST_P(ReadUnderLockTest, OpensUnlessAWritersLockIsHeldAndThenFailsAsAFileInUse) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  const LockHolder other(path, GetParam().kind);
  ASSERT_TRUE(other.Held());
  CFile file;
  CFileException error;
  const bool opened = file.Open(path.c_str(), CFile::modeRead, &error);
  EXPECT_EQ(opened, !GetParam().stopsReads);
  if (opened) {
    Bytes read(kOld.size());
    EXPECT_EQ(file.Read(read.data(), static_cast<UINT>(read.size())), kOld.size());
    EXPECT_EQ(read, kOld);
  } else {
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // The same error is expected for all three writers' locks, whether flock or a record lock
    // stood in the way.
    EXPECT_EQ(error.m_lOsError, EWOULDBLOCK);
    EXPECT_FALSE(file.IsOpen());
  }
}

INSTANTIATE_TEST_SUITE_P(Locks, ReadUnderLockTest, testing::ValuesIn(kHeldLocks), NameOf);

struct SaveUnderLock {
  HeldLock held;
  bool inPlace;  // the file has a second name, so that it is written in place
};

class SaveUnderLockTest : public testing::TestWithParam<SaveUnderLock> {};

TEST_P(SaveUnderLockTest, FailsAndLeavesTheFileAsItWas) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  std::vector<std::string> names{"target.atr"};
  if (GetParam().inPlace) {
    fs::create_hard_link(path, folder.Path("other.atr"));
    // The vectors are compared in order, so the second name goes in front, where it sorts before
    // "target.atr".
    names.insert(names.begin(), "other.atr");
  }
  // Starts as true, so that only the save's own answer can satisfy the check for false.
  bool saved = true;
  {
    // The lock lasts only for this block; the second save below needs it gone.
    const LockHolder other(path, GetParam().held.kind);
    ASSERT_TRUE(other.Held());
    saved = SaveFileSafely(path.c_str(), kNew);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_EQ(folder.Names(), names);
  // The same save now succeeds, which shows that the lock alone made the first one fail, in place
  // or not.
  EXPECT_TRUE(SaveFileSafely(path.c_str(), kNew)) << "once the lock is let go";
  EXPECT_EQ(ReadBytes(path), kNew);
}

// Pairs each lock with both ways of writing: six locks give twelve cases.
std::vector<SaveUnderLock> SaveCases() {
  std::vector<SaveUnderLock> cases;
  for (const HeldLock& held : kHeldLocks) {
    cases.push_back({held, false});
    cases.push_back({held, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Locks, SaveUnderLockTest, testing::ValuesIn(SaveCases()),
                         [](const testing::TestParamInfo<SaveUnderLock>& paramInfo) {
                           // Test names must be unique within a suite, and each lock kind comes
                           // twice here, so the suffix tells the two apart.
                           return std::string(LockKindName(paramInfo.param.held.kind)) +
                                  (paramInfo.param.inPlace ? "InPlace" : "Replaced");
                         });

TEST(ReadUnderLockTest, AFileSystemThatCannotTellOfRecordLocksStillReads) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  // The first record lock query fails with EINVAL, which must count as no answer and not as a lock
  // held by someone else.
  FaultyFileSystem system(FileStep::kRecordLock, 1, EINVAL);
  // Declared after the system it installs, so it is destroyed first and the faulty system is never
  // in place once gone.
  const ScopedFileSystem installed(system);
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  Bytes read(kOld.size());
  EXPECT_EQ(file.Read(read.data(), static_cast<UINT>(read.size())), kOld.size());
  EXPECT_EQ(read, kOld);
  // Exactly one call shows that the fault was met and that the open did not ask again.
  EXPECT_EQ(system.Calls(FileStep::kRecordLock), 1);
}

}  // namespace
