// Saves through symbolic links in folders that other users may write to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gesnpx/platform/file/SafeSave.h"
#include "support/ScratchFolder.h"
#include "support/UnprivilegedScope.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;  // the user of UnprivilegedScope
constexpr uid_t kStranger = 4242;

const Bytes kOld(30, 'o');
const Bytes kNew(52, 'n');

// The system's own rule for such links, set for the lifetime of a scope and put back after.
class ProtectedSymlinks {
 public:
  static constexpr const char* kPath = "/proc/sys/fs/protected_symlinks";

  // previous_ stays empty when the setting cannot be read, and then nothing is written now or
  // later. The value is read back, since a write that seemed to succeed does not show that the
  // setting changed.
  explicit ProtectedSymlinks(int value) : previous_(Read()) {
    set_ = previous_ && Write(value) && Read() == value;
  }
  ~ProtectedSymlinks() {
    if (previous_ && Read() != previous_) {
      Write(*previous_);
    }
  }
  ProtectedSymlinks(const ProtectedSymlinks&) = delete;
  ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;

  bool IsSet() const noexcept { return set_; }

 private:
  static std::optional<int> Read() {
    std::ifstream in(kPath);
    int value = 0;
    return in >> value ? std::optional(value) : std::nullopt;
  }
  static bool Write(int value) {
    std::ofstream out(kPath);
    // The flush sends the number to the kernel while the result can still be looked at; a write
    // refused in the destructor of out would go unnoticed.
    return static_cast<bool>(out << value << '\n') && static_cast<bool>(out.flush());
  }

  std::optional<int> previous_;
  bool set_ = false;
};

struct LinkCase {
  const char* name;
  unsigned folderMode;  // of the folder the link is in
  uid_t folderOwner;
  uid_t linkOwner;
  bool asNobody;  // the save runs as nobody; as root otherwise
  bool dangling;  // the link names a file that is not there
  bool followed;
};

// A link is refused when its folder has both the sticky bit and write permission for others, and
// the link's owner is neither the saving user nor the folder's owner. In the first row root meets
// nobody's link in root's 01777 folder, so it is refused. 0777 lacks the 01000 bit and 01775 the
// 0002 bit, so the same link is followed there.
const LinkCase kCases[] = {
    {"RootAndALinkOfAnotherUser", 01777, kRoot, kNobody, false, false, false},
    {"RootAndADanglingLinkOfAnotherUser", 01777, kRoot, kNobody, false, true, false},
    {"RootAndItsOwnLink", 01777, kRoot, kRoot, false, false, true},
    {"RootAndALinkOfTheFolderOwner", 01777, kStranger, kStranger, false, false, true},
    {"RootAndALinkInAFolderThatIsNotSticky", 0777, kRoot, kNobody, false, false, true},
    {"RootAndALinkInAStickyFolderOnlyItsGroupWrites", 01775, kRoot, kNobody, false, false, true},
    {"NobodyAndItsOwnLink", 01777, kRoot, kNobody, true, false, true},
    {"NobodyAndALinkOfTheFolderOwner", 01777, kRoot, kRoot, true, false, true},
    {"NobodyAndALinkOfAnotherUser", 01777, kRoot, kStranger, true, false, false},
    {"NobodyAndADanglingLinkOfAnotherUser", 01777, kRoot, kStranger, true, true, false},
};

class SaveStickyLinkTest : public testing::TestWithParam<std::tuple<LinkCase, int>> {};

TEST_P(SaveStickyLinkTest, FollowsALinkOnlyWhereTheKernelsRuleWould) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "links and folders of other users are made by root";
  }
  const auto& [test, setting] = GetParam();
  ScratchFolder folder;
  // Others may pass through this folder but not make files in it, so a save by nobody that is
  // followed has to write the existing target in place.
  fs::permissions(folder.Root(), fs::perms(0755));
  const std::string shared = folder.Path("shared");
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), test.folderOwner, test.folderOwner), 0);
  fs::permissions(shared, fs::perms(test.folderMode));
  const std::string target = folder.Path("target.atr");
  if (!test.dangling) {
    WriteBytes(target, kOld);
    fs::permissions(target, fs::perms(0666));  // anyone may write it, so the link alone decides
  }
  const std::string link = shared + "/v.atr";
  fs::create_symlink(target, link);
  // lchown changes the link itself; chown would follow it and change the target, or fail on a
  // dangling link.
  ASSERT_EQ(::lchown(link.c_str(), test.linkOwner, test.linkOwner), 0);

  const ProtectedSymlinks system(setting);
  if (!system.IsSet()) {
    GTEST_SKIP() << ProtectedSymlinks::kPath << " cannot be set to " << setting << " here";
  }
  bool saved = false;
  {
    // Only the save runs as nobody. This scope ends before the checks and before system puts the
    // setting back, which needs root.
    std::optional<UnprivilegedScope> user;
    if (test.asNobody) {
      user.emplace();
    }
    saved = SaveFileSafely(link.c_str(), kNew);
  }
  // The expected answer does not depend on the setting. With the kernel's rule off, the kernel
  // itself would follow these links, so a refusal then comes from the save.
  EXPECT_EQ(saved, test.followed);
  EXPECT_TRUE(fs::is_symlink(link));
  // A refused dangling link must not bring its target into being.
  EXPECT_EQ(fs::exists(target), test.followed || !test.dangling);
  EXPECT_EQ(ReadBytes(target), test.followed ? kNew : test.dangling ? Bytes{} : kOld);
  const std::vector<std::string> names{"shared", "target.atr"};
  EXPECT_EQ(folder.Names(),
            test.followed || !test.dangling ? names : std::vector<std::string>{"shared"});
  EXPECT_EQ(fs::directory_iterator(shared)->path().filename(), "v.atr");
  // The link must be alone in its folder: a temporary file left beside the link, and not beside
  // the target, would show here.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, SaveStickyLinkTest,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(0, 1)),
                         [](const testing::TestParamInfo<std::tuple<LinkCase, int>>& paramInfo) {
                           return std::string(std::get<0>(paramInfo.param).name) +
                                  "WithTheSystemRule" +
                                  (std::get<1>(paramInfo.param) == 0 ? "Off" : "On");
                         });

TEST(SaveStickyLinkTest, ALinkFurtherOnInAChainIsJudgedByItsOwnFolder) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "links of other users are made by root";
  }
  ScratchFolder folder;
  const std::string shared = folder.Path("shared");
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms(01777));
  WriteBytes(folder.Path("target.atr"), kOld);
  fs::create_symlink(folder.Path("target.atr"), shared + "/hop.atr");
  ASSERT_EQ(::lchown((shared + "/hop.atr").c_str(), kNobody, kNobody), 0);
  fs::create_symlink(shared + "/hop.atr", folder.Path("first.atr"));  // root's, not shared
  // first.atr is root's own, so root may follow it; hop.atr is nobody's in root's sticky folder,
  // so the save must stop there. A save that judged only the path it was given would let it
  // through.
  EXPECT_FALSE(SaveFileSafely(folder.Path("first.atr").c_str(), kNew));
  EXPECT_EQ(ReadBytes(folder.Path("target.atr")), kOld);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first.atr", "shared", "target.atr"}));
}

}  // namespace
