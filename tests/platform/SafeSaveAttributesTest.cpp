// What a save keeps of a file besides its bytes: the POSIX ACL and the extended attributes,
// set and read with the system's own tools on the file system of the scratch folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gesnpx/platform/file/SafeSave.h"
#include "support/FaultyFileSystem.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"
#include "support/UnprivilegedScope.h"

namespace {

namespace fs = std::filesystem;

const Bytes kOld(100, 'o');
const Bytes kNew(70, 'n');
constexpr uid_t kUser = 65534;  // the unprivileged user of UnprivilegedScope, and its group

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Runs a command that must succeed and answers its output.
std::string Succeeds(const std::string& line) {
  const CommandResult result = RunCommand(line);
  EXPECT_EQ(result.status, 0) << line << ": " << result.errors;
  return result.output;
}

// The ACL and every extended attribute of a file, the ACL's own attribute included, in hex.
std::string AttributesOf(const std::string& path) {
  return Succeeds("getfacl -c " + Quoted(path)) +
         Succeeds("getfattr --absolute-names -d -m - -e hex " + Quoted(path));
}

struct stat Status(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

// Why this file system cannot hold what the tests give their files; nothing when it can.
std::optional<std::string> MissingSupport(const ScratchFolder& folder) {
  const std::string probe = folder.Path("probe");
  WriteBytes(probe, kOld);
  if (::setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP) {
    return "the file system of " + folder.Root().string() + " keeps no user.* attributes";
  }
  const CommandResult acl = RunCommand("setfacl -m u:nobody:r " + Quoted(probe));
  fs::remove(probe);
  if (acl.status != 0 && acl.errors.find("not supported") != std::string::npos) {
    return "the file system of " + folder.Root().string() + " keeps no POSIX ACLs";
  }
  EXPECT_EQ(acl.status, 0) << acl.errors;
  return std::nullopt;
}

struct AttributeCase {
  const char* name;
  std::vector<std::string> setup;  // commands run on the target, which ends each of them
  std::string folderSetup;         // a command run on the folder first, or nothing
  bool byRoot;                     // only root can give the target what setup gives it
  bool asUser;                     // the target is the user's, and the user saves it
  friend void PrintTo(const AttributeCase& attributes, std::ostream* out) {
    *out << attributes.name;
  }
};

class SafeSaveAttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(SafeSaveAttributeTest, TheNewFileCarriesTheAclAndTheExtendedAttributes) {
  const AttributeCase& attributes = GetParam();
  if ((attributes.byRoot || attributes.asUser) && ::geteuid() != 0) {
    GTEST_SKIP() << "these attributes and the user's file are made by root";
  }
  ScratchFolder folder;
  if (const std::optional<std::string> missing = MissingSupport(folder)) {
    GTEST_SKIP() << *missing;
  }
  if (!attributes.folderSetup.empty()) {
    Succeeds(attributes.folderSetup + " " + Quoted(folder.Root()));
  }
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  for (const std::string& command : attributes.setup) {
    Succeeds(command + " " + Quoted(path));
  }
  if (attributes.asUser) {
    ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);
    fs::permissions(folder.Root(), fs::perms(0777));
  }
  const std::string before = AttributesOf(path);
  const struct stat old = Status(path);
  bool saved = false;
  {
    std::optional<UnprivilegedScope> user;
    if (attributes.asUser) {
      user.emplace();
    }
    saved = SaveFileSafely(path.c_str(), kNew);
  }
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(AttributesOf(path), before);
  const struct stat now = Status(path);
  EXPECT_EQ(now.st_mode, old.st_mode);
  EXPECT_EQ(now.st_uid, old.st_uid);
  EXPECT_EQ(now.st_gid, old.st_gid);
  EXPECT_NE(now.st_ino, old.st_ino) << "replaced by a new file, not written in place";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"target.atr"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, SafeSaveAttributeTest,
    testing::Values(
        // The mask is wider than the group's own entry: the group keeps r--.
        AttributeCase{"AUserEntry", {"setfacl -m u:nobody:rw"}, "", false, false},
        AttributeCase{
            "AGroupEntryAboveTheMask", {"setfacl -m g:nogroup:rw,m::r"}, "", false, false},
        AttributeCase{"ExtendedAttributes",
                      {"setfattr -n user.note -v hello", "setfattr -n user.empty",
                       "setfattr -n user.bytes -v 0x00ff00"},
                      "",
                      false,
                      false},
        AttributeCase{"AclAndAttributes",
                      {"setfacl -m u:nobody:rw,u:root:r", "setfattr -n user.note -v hello"},
                      "",
                      false,
                      false},
        AttributeCase{"TrustedAttributes", {"setfattr -n trusted.note -v root"}, "", true, false},
        // A new file there would get the folder's default entries, which the target has not.
        AttributeCase{"NoAclInAFolderWithADefaultOne",
                      {"setfacl -b"},
                      "setfacl -d -m u:nobody:rwx,g::rwx",
                      false,
                      false},
        AttributeCase{"AUsersOwnFile",
                      {"setfacl -m u:root:rw", "setfattr -n user.note -v mine"},
                      "",
                      false,
                      true},
        // Its user may write it but not read it, nor so its attributes; the ACL is read all
        // the same.
        AttributeCase{
            "AUsersWriteOnlyFile", {"setfacl -m u::w,g::-,o::-,u:root:w"}, "", false, true}),
    [](const testing::TestParamInfo<AttributeCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

struct CarryFault {
  const char* name;
  FileFault fault;
  friend void PrintTo(const CarryFault& carry, std::ostream* out) { *out << carry.name; }
};

class SafeSaveCarryFaultTest : public testing::TestWithParam<CarryFault> {};

TEST_P(SafeSaveCarryFaultTest, WhatCannotBeCarriedOverMakesTheSaveWriteInPlace) {
  ScratchFolder folder;
  if (const std::optional<std::string> missing = MissingSupport(folder)) {
    GTEST_SKIP() << *missing;
  }
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  Succeeds("setfacl -m u:nobody:rw " + Quoted(path));
  Succeeds("setfattr -n user.note -v hello " + Quoted(path));
  const std::string before = AttributesOf(path);
  const struct stat old = Status(path);
  FaultyFileSystem system({GetParam().fault}, EPERM);
  bool saved = false;
  {
    ScopedFileSystem installed(system);
    saved = SaveFileSafely(path.c_str(), kNew);
  }
  EXPECT_GE(system.Calls(GetParam().fault.step), GetParam().fault.occurrence)
      << "the fault was met";
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(AttributesOf(path), before);
  EXPECT_EQ(Status(path).st_mode, old.st_mode);
  EXPECT_EQ(Status(path).st_ino, old.st_ino) << "written in place";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"target.atr"});
}

// One name is listed and read in two calls each (its size, then the bytes), then set.
INSTANTIATE_TEST_SUITE_P(Steps, SafeSaveCarryFaultTest,
                         testing::Values(CarryFault{"SizeOfTheList", {FileStep::kXattr, 1}},
                                         CarryFault{"List", {FileStep::kXattr, 2}},
                                         CarryFault{"SizeOfAValue", {FileStep::kXattr, 3}},
                                         CarryFault{"Value", {FileStep::kXattr, 4}},
                                         CarryFault{"SettingAValue", {FileStep::kXattr, 5}},
                                         CarryFault{"Acl", {FileStep::kAcl, 1}}),
                         [](const testing::TestParamInfo<CarryFault>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

TEST(SafeSaveAttributesTest, PlchostSavesTheSettingsAndKeepsTheAclAndTheAttributes) {
  ScratchFolder folder;
  if (const std::optional<std::string> missing = MissingSupport(folder)) {
    GTEST_SKIP() << *missing;
  }
  const std::string path = Quoted(folder.Path("f.atr"));
  const std::string plchost = Quoted(PlchostPath());
  Succeeds(plchost + " atr create " + path);
  Succeeds("chmod 0644 " + path);
  Succeeds("setfacl -m u:nobody:rw " + path);
  Succeeds("setfattr -n user.note -v hello " + path);
  const std::string before = AttributesOf(folder.Path("f.atr"));
  Succeeds(plchost + " settings " + path + " --do paste:7005:AC --do click:7014");
  EXPECT_EQ(AttributesOf(folder.Path("f.atr")), before);
  EXPECT_NE(Succeeds(plchost + " atr show " + path).find("default ID    \"AC\"\n"),
            std::string::npos);
  // The group's own entry stays narrower than the mask.
  EXPECT_EQ(Succeeds("getfacl -c " + path),
            "user::rw-\nuser:nobody:rw-\ngroup::r--\nmask::rw-\nother::r--\n\n");
}

}  // namespace
