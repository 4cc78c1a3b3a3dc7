// The module's reads and in-place writes of an attributes file hold the file's advisory lock,
// so that a read never meets a save half done: shared for reading, exclusive for writing.
#include <sys/file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

constexpr const char* kInUse =
    "Unable to open PLC attributes file (*.atr): it is in use by another program.";

TEST_F(AtrFileLockTest, AFileThatAnotherProgramKeepsLockedExistsAndIsNotSaidToMatch) {
  const Bytes mine = AtrFileWith({{2, "MINE"}});
  WriteBytes(File(), mine);
  for (const LockKind kind :
       {LockKind::kFlockExclusive, LockKind::kPosixWrite, LockKind::kOfdWrite}) {
    SCOPED_TRACE(LockKindName(kind));
    const LockHolder other(File(), kind);
    ASSERT_TRUE(other.Held());
    EXPECT_TRUE(Export<AtrFileFunction>("IsAtrFileExist")(CString(File().c_str())));
    EXPECT_FALSE(Export<AtrFileFunction>("IsAtrFileMatchingWithPLCDll")(CString(File().c_str())));
  }
  EXPECT_EQ(ReadBytes(File()), mine);
  EXPECT_TRUE(messages.Messages().empty());
}

// Another program's lock on a file, let go as soon as a save of ours asks for the file's
// exclusive lock: the moment at which a dialog that showed what it had not read would save
// that over the file. Taken before the launch, or as the launch's look at the file ends.
class LockLetGoAtSave : public FileSystem {
 public:
  enum class Taken { kBeforeTheLaunch, kAfterItsLook };

  LockLetGoAtSave(std::string path, LockKind kind, Taken taken)
      : path_(std::move(path)), kind_(kind) {
    if (taken == Taken::kBeforeTheLaunch) {
      Take();
    }
  }
  int Close(int descriptor) override {
    const int closed = FileSystem::Close(descriptor);
    if (!taken_) {
      Take();
    }
    return closed;
  }
  int Flock(int descriptor, int operation) override {
    if ((operation & LOCK_EX) != 0 && holder_) {
      holder_.reset();
    }
    return FileSystem::Flock(descriptor, operation);
  }

  bool WasHeld() const noexcept { return held_; }

 private:
  void Take() {
    taken_ = true;
    held_ = holder_.emplace(path_, kind_).Held();
  }

  std::string path_;
  LockKind kind_;
  bool taken_ = false;
  bool held_ = false;
  std::optional<LockHolder> holder_;
};

struct InUseCase {
  LockKind kind;
  LockLetGoAtSave::Taken taken;
  const char* launch;
};

TEST_F(AtrFileLockTest, ALaunchOnAFileInUseSaysSoOpensNothingAndWritesNothing) {
  using enum LockLetGoAtSave::Taken;
  const Bytes mine = AtrFileWith({{1, "KEEPME"}});
  const InUseCase cases[] = {
      {LockKind::kFlockExclusive, kBeforeTheLaunch, "LaunchObject"},
      {LockKind::kOfdWrite, kBeforeTheLaunch, "LaunchObjectTolvText"},
      {LockKind::kPosixWrite, kBeforeTheLaunch, "LaunchObject"},
      // The launch found the file readable; the dialog's own read finds it in use.
      {LockKind::kFlockExclusive, kAfterItsLook, "LaunchObject"},
      {LockKind::kOfdWrite, kAfterItsLook, "LaunchObjectTolvText"},
  };
  for (const InUseCase& test : cases) {
    SCOPED_TRACE(std::string(LockKindName(test.kind)) + ", " + test.launch +
                 (test.taken == kBeforeTheLaunch ? ", taken before it" : ", taken after its look"));
    WriteBytes(File(), mine);
    messages.Clear();
    window.states.clear();
    LockLetGoAtSave other(File(), test.kind, test.taken);
    {
      const ScopedFileSystem installed(other);
      Launch(File(), {Pick(kParity, 1), Click(kOk), Click(kCancel)}, test.launch);
    }
    EXPECT_TRUE(other.WasHeld());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kInUse});
    EXPECT_TRUE(window.states.empty()) << "the dialog showed";
    EXPECT_EQ(ReadBytes(File()), mine);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"link.atr"});
  }
}

}  // namespace
