#include "platform/file/SafeSave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FaultyFileSystem.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnprivilegedScope.h"

namespace {

namespace fs = std::filesystem;

const Bytes kOld(100, 'o');
const Bytes kNew(70, 'n');  // five writes of at most 16 bytes

bool Save(const std::string& path, const Bytes& bytes) {
  return SaveFileSafely(path.c_str(), bytes);
}

ino_t Inode(const std::string& path) {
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

INSTANTIATE_TEST_SUITE_P(Modes, SafeSavePermissionTest,
                         testing::Values(0600u, 0604u, 0640u, 0664u, 0666u, 0750u));

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // name, destination; @ the folder
  bool targetExists;                                       // data/real.atr
  friend void PrintTo(const LinkCase& link, std::ostream* out) { *out << link.name; }
};

class SafeSaveLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(SafeSaveLinkTest, WritesThroughTheLinkAndKeepsIt) {
  ScratchFolder folder;
  fs::create_directory(folder.Path("data"));
  if (GetParam().targetExists) {
    WriteBytes(folder.Path("data/real.atr"), kOld);
  }
  Names rootNames{"data"};
  Names dataNames{"real.atr"};
  for (const auto& [name, destination] : GetParam().links) {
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
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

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

INSTANTIATE_TEST_SUITE_P(
    Paths, SafeSaveRefusalTest,
    testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"MissingFolder", "missing/file.atr"},
                    RefusedCase{"AFolder", "sub"}, RefusedCase{"APipe", "pipe"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(SafeSaveTest, NeverReplacesAFileThisProcessMayNotWrite) {
  UnprivilegedScope user;
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  fs::permissions(path, fs::perms(0444));
  EXPECT_FALSE(Save(path, kNew));
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

TEST(SafeSaveTest, WritesInPlaceWhereTheFolderAllowsNoNewFile) {
  UnprivilegedScope user;
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  const ino_t before = Inode(path);
  fs::permissions(folder.Root(), fs::perms(0555));
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(Inode(path), before);
  EXPECT_FALSE(Save(folder.Path("new.atr"), kNew)) << "no file to write in place";
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

TEST(SafeSaveTest, AnErrorWritingInPlaceIsAFalseResult) {
  UnprivilegedScope user;
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  fs::permissions(folder.Root(), fs::perms(0555));
  FaultyFileSystem system(FileStep::kWrite, 1);
  ScopedFileSystem installed(system);
  EXPECT_FALSE(Save(path, kNew));
}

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
  system.LimitWrites(16);
  bool saved = true;
  {
    ScopedFileSystem installed(system);
    saved = Save(path, kNew);
  }
  EXPECT_GE(system.Calls(GetParam().step), GetParam().occurrence) << "the fault was met";
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SafeSaveFaultTest,
    testing::Values(SaveFault{FileStep::kOpen, 1}, SaveFault{FileStep::kCreate, 1},
                    SaveFault{FileStep::kMode, 1}, SaveFault{FileStep::kWrite, 1},
                    SaveFault{FileStep::kWrite, 2}, SaveFault{FileStep::kWrite, 3},
                    SaveFault{FileStep::kWrite, 4}, SaveFault{FileStep::kWrite, 5},
                    SaveFault{FileStep::kFlush, 1}, SaveFault{FileStep::kClose, 1},
                    SaveFault{FileStep::kRename, 1}),
    [](const testing::TestParamInfo<SaveFault>& info) {
      return FileStepName(info.param.step) + std::to_string(info.param.occurrence);
    });

TEST(SafeSaveTest, AFolderThatCannotBeSyncedDoesNotFailTheSave) {
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  FaultyFileSystem system(FileStep::kFlush, 2);
  ScopedFileSystem installed(system);
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(system.Calls(FileStep::kFlush), 2) << "the file, then its folder";
  EXPECT_EQ(ReadBytes(path), kNew);
}

TEST(SafeSaveTest, SavesInAFolderThatMayNotBeListed) {
  UnprivilegedScope user;
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  fs::permissions(folder.Root(), fs::perms(0333));
  EXPECT_TRUE(Save(path, kNew));
  EXPECT_EQ(ReadBytes(path), kNew);
  fs::permissions(folder.Root(), fs::perms(0700));
  EXPECT_EQ(folder.Names(), Names{"target.atr"});
}

}  // namespace
