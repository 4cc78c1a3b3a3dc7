// The module's reads and in-place writes of an attributes file hold the file's advisory lock,
// so that a read never meets a save half done: shared for reading, exclusive for writing.
#include <sys/file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "attributes/PlcAttributes.h"
#include "gesnpx/platform/file/FileSystem.h"
#include "settings/SettingsTest.h"
#include "support/LockHolder.h"

namespace {

// The real system, watching which lock each descriptor holds when it is read or written.
class LockWatchingFileSystem : public FileSystem {
 public:
  // Notes a lock only once the real call has succeeded. The mask drops other flags, so LOCK_EX |
  // LOCK_NB is stored as LOCK_EX; a successful call with neither bit, such as LOCK_UN, removes the
  // entry.
  int Flock(int descriptor, int operation) override {
    const int locked = FileSystem::Flock(descriptor, operation);
    if (locked == 0 && (operation & (LOCK_SH | LOCK_EX)) != 0) {
      held_[descriptor] = operation & (LOCK_SH | LOCK_EX);
    } else if (locked == 0) {
      held_.erase(descriptor);
    }
    return locked;
  }
  int Close(int descriptor) override {
    // The system may give a closed number to the next file opened, and an entry left here would
    // credit that file with a lock it never took.
    held_.erase(descriptor);
    return FileSystem::Close(descriptor);
  }
  ssize_t Read(int descriptor, void* buffer, std::size_t count) override {
    CountRead(descriptor);
    return FileSystem::Read(descriptor, buffer, count);
  }
  ssize_t Pread(int descriptor, void* buffer, std::size_t count, FileOffset offset) override {
    CountRead(descriptor);
    return FileSystem::Pread(descriptor, buffer, count, offset);
  }
  ssize_t Pwrite(int descriptor, const void* buffer, std::size_t count,
                 FileOffset offset) override {
    CountWrite(descriptor);
    return FileSystem::Pwrite(descriptor, buffer, count, offset);
  }
  int Ftruncate(int descriptor, FileOffset length) override {
    CountWrite(descriptor);
    return FileSystem::Ftruncate(descriptor, length);
  }

  int reads = 0;
  int readsWithoutALock = 0;  // a shared or exclusive one
  int writes = 0;             // in place: pwrite and ftruncate
  int writesWithoutTheExclusiveLock = 0;

 private:
  // Counts before the real call, so a read that then fails is included.
  void CountRead(int descriptor) {
    ++reads;
    readsWithoutALock += held_.contains(descriptor) ? 0 : 1;
  }
  void CountWrite(int descriptor) {
    ++writes;
    const auto lock = held_.find(descriptor);
    // A shared lock is not enough for writing: LOCK_SH counts as a violation just as a missing
    // entry does.
    writesWithoutTheExclusiveLock += lock != held_.end() && lock->second == LOCK_EX ? 0 : 1;
  }

  std::map<int, int> held_;  // descriptor, LOCK_SH or LOCK_EX
};

class AtrFileLockTest : public SettingsTest {};

struct ReadCase {
  const char* name;
  std::function<void()> read;
};

TEST_F(AtrFileLockTest, EveryReadOfTheFileHoldsASharedLock) {
  // The record packs its IDs, so the one for slot 2 is at idText[0], while the dialog's box for
  // slot 2 is kIdBox[1].
  WriteBytes(File(), AtrFileWith({{2, "MINE"}}));
  const ReadCase cases[] = {
      {"the test that the file is this driver's",
       [this] {
         EXPECT_TRUE(
             Export<AtrFileFunction>("IsAtrFileMatchingWithPLCDll")(CString(File().c_str())));
       }},
      {"the record's read",
       [this] {
         CPlcAttributes record;
         EXPECT_TRUE(record.Read(CString(File().c_str())));
         EXPECT_EQ(record.idText[0].View(), "MINE");
       }},
      {"a launch, which reads the file for the dialog",
       [this] {
         Launch(File(), {Dump(), Click(kCancel)});
         EXPECT_EQ(Text(kIdBox[1]), "MINE");
       }},
  };
  for (const ReadCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A new watcher for each case starts the counts at zero.
    LockWatchingFileSystem watching;
    {
      const ScopedFileSystem installed(watching);
      test.read();
    }
    // Without this, a read that went around the watcher would pass with zero violations.
    EXPECT_GT(watching.reads, 0);
    EXPECT_EQ(watching.readsWithoutALock, 0);
  }
  EXPECT_EQ(ReadBytes(File()), AtrFileWith({{2, "MINE"}}));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(AtrFileLockTest, ASaveInPlaceWritesAndCutsUnderTheExclusiveLock) {
  // A second name makes the save write in place.
  WriteBytes(File(), AtrFileWith({{2, "MINE"}, {3, "MORE"}}));
  std::filesystem::create_hard_link(File(), File("other.atr"));
  LockWatchingFileSystem watching;
  {
    const ScopedFileSystem installed(watching);
    // Emptying the third box drops the ID in slot 3 and shortens the file from 52 + 2 * 9 = 70
    // bytes to 61, so the save must cut as well as write.
    Launch(File(), {ClearBox(kIdBox[2]), Click(kOk)});
  }
  // Read through the other name: a save that replaced the file would have left both old IDs here.
  EXPECT_EQ(ReadBytes(File("other.atr")), AtrFileWith({{2, "MINE"}}));
  EXPECT_GT(watching.writes, 0);
  EXPECT_EQ(watching.writesWithoutTheExclusiveLock, 0);
  EXPECT_EQ(watching.readsWithoutALock, 0);
}

TEST_F(AtrFileLockTest, AFileThatAnotherProgramKeepsLockedActsAsOneThatDoesNotOpen) {
  const Bytes mine = AtrFileWith({{2, "MINE"}});
  WriteBytes(File(), mine);
  const LockHolder other(File(), LockKind::kOfdWrite);
  // The checks below mean nothing unless the lock is held. The holder lives to the end of the
  // test, so it covers the launch too.
  ASSERT_TRUE(other.Held());
  EXPECT_FALSE(Export<AtrFileFunction>("IsAtrFileExist")(CString(File().c_str())));
  EXPECT_FALSE(Export<AtrFileFunction>("IsAtrFileMatchingWithPLCDll")(CString(File().c_str())));
  // The launch replaces no file it could not read, and its "Ok" cannot save either.
  Launch(File(), {Type(kIdBox[0], "NEW"), Click(kOk), Click(kCancel)});
  // Just one message: the two exports and the launch's failed read add none.
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Error M03_7:  Unable to save PLC attributes file (*.atr)."});
  EXPECT_EQ(ReadBytes(File()), mine);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"link.atr"});
}

}  // namespace
