// A hold on a file: locked for every other reader and saver from Take until it goes, read and
// saved under it here, and the saves it saw counted.
#include "gesnpx/platform/file/FileHold.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "support/LockHolder.h"
#include "support/ScratchFolder.h"

namespace {

using Taken = FileHold::Taken;

// The tests take a hold on a path in a scratch folder, then save with SaveFileSafely and read with
// CFile. Neither call is handed the hold, so it has to reach them through the path alone. A
// separate probe lock tells whether others are kept out, and the hold's own counters tell what it
// saw. The three images differ in letter and length, so a comparison shows whose bytes are at the
// path.
const Bytes kOld(60, 'o');
const Bytes kNew(50, 'n');
const Bytes kTheirs(40, 't');

bool Save(const std::string& path, const Bytes& bytes) {
  return SaveFileSafely(path.c_str(), bytes);
}

// A shared lock is refused only while an exclusive one is held, so false means that even readers
// are shut out.
bool OthersMayLock(const std::string& path) {
  const LockHolder probe(path, LockKind::kFlockShared);
  return probe.Held();
}

// The buffer is longer than each image, so surplus bytes would show up in the comparison. A failed
// open or read gives an empty result, which equals none of the images.
Bytes ReadThroughCFile(const std::string& path) {
  CFile file;
  Bytes bytes(100);
  if (!file.Open(path.c_str(), CFile::modeRead)) {
    return {};
  }
  const std::optional<UINT> got = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  bytes.resize(got.value_or(0));
  return bytes;
}

TEST(FileHoldTest, AHeldFileIsReadAndSavedHereAndLockedForOthersUntilTheHoldGoes) {
  ScratchFolder folder;
  const std::string path = folder.Path("f");
  WriteBytes(path, kOld);
  {
    FileHold hold;
    ASSERT_EQ(hold.Take(path.c_str()), Taken::kHeld);
    EXPECT_FALSE(OthersMayLock(path));
    EXPECT_EQ(ReadThroughCFile(path), kOld);
    ASSERT_TRUE(Save(path, kNew));
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_FALSE(OthersMayLock(path)) << "the file that replaced the old one is held";
    EXPECT_EQ(ReadThroughCFile(path), kNew);
    // This save meets the file that the first save put there, so it succeeds and counts only if
    // the hold has moved on to that file.
    ASSERT_TRUE(Save(path, kOld));
    EXPECT_EQ(hold.Saves(), 2);
    EXPECT_FALSE(hold.Displaced());
  }
  EXPECT_TRUE(OthersMayLock(path));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"f"});
}

TEST(FileHoldTest, AFileThatASaveMakesWhereNothingWasIsHeldFromThen) {
  ScratchFolder folder;
  const std::string path = folder.Path("f");
  FileHold hold;
  // Finding no file still leaves the hold in force: the save below makes the file, and it is
  // locked and counted.
  ASSERT_EQ(hold.Take(path.c_str()), Taken::kNoFile);
  ASSERT_TRUE(Save(path, kNew));
  EXPECT_FALSE(OthersMayLock(path));
  EXPECT_EQ(ReadThroughCFile(path), kNew);
  EXPECT_EQ(hold.Saves(), 1);
}

struct DisplacedCase {
  const char* name;
  bool fileFirst;  // a file is at the path when the hold is taken
};

TEST(FileHoldTest, ASaveOverAFileThatTheHoldDoesNotHoldWritesNothing) {
  const DisplacedCase cases[] = {
      {"replaced by another program", true},
      {"made by another program where nothing was", false},
  };
  for (const DisplacedCase& test : cases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    const std::string path = folder.Path("f");
    if (test.fileFirst) {
      WriteBytes(path, kOld);
    }
    FileHold hold;
    ASSERT_EQ(hold.Take(path.c_str()), test.fileFirst ? Taken::kHeld : Taken::kNoFile);
    const std::string theirs = folder.Path("theirs");
    WriteBytes(theirs, kTheirs);
    // The rename puts a different file at the path, while whatever lock the hold has stays with
    // the old one.
    ASSERT_EQ(std::rename(theirs.c_str(), path.c_str()), 0);
    EXPECT_FALSE(Save(path, kNew));
    EXPECT_EQ(ReadBytes(path), kTheirs);
    EXPECT_TRUE(hold.Displaced());
    EXPECT_EQ(hold.Saves(), 0);
    // The rename used up the second name, so another entry here would be a leftover of the refused
    // save.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"f"});
  }
}

TEST(FileHoldTest, WhatIsNoRegularFileIsNotHeld) {
  ScratchFolder folder;
  const std::string path = folder.Path("fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  FileHold hold;
  EXPECT_EQ(hold.Take(path.c_str()), Taken::kNotOpened);
  EXPECT_FALSE(Save(path, kNew));
  // A save can fail without the hold being displaced: the FIFO was there before Take and nobody
  // replaced it.
  EXPECT_FALSE(hold.Displaced());
  EXPECT_EQ(hold.Saves(), 0);
}

}  // namespace
