/*
 * Drives saves into rare turns: no path, a target or link that changes between two steps, link
 * texts at the buffer's limit, long link chains and a stale errno. RacingFileSystem stands between
 * the save and the system, and its hooks change the folder just before a chosen open or readlink,
 * so that a race happens at a fixed point and not by luck. It is installed only around the save;
 * the checks that follow look at the answer, the bytes on disk and the names left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gesnpx/platform/file/SafeSave.h"
#include "support/FaultyFileSystem.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

const Bytes kOld(100, 'o');
const Bytes kNew(70, 'n');
const Bytes kSwapped(30, 's');

bool Save(const std::string& path) {
  return SaveFileSafely(path.c_str(), kNew);
}

// The real system, where another process changes the folder between two calls of the save,
// and which keeps count of every write that reached something other than a regular file.
class RacingFileSystem : public FaultyFileSystem {
 public:
  // hook runs once, just before the first open of name that creates nothing.
  void BeforeOpenOf(std::string name, std::function<void()> hook) {
    openName_ = std::move(name);
    beforeOpen_ = std::move(hook);
  }
  // hook runs once, just before the first readlink.
  void BeforeReadlink(std::function<void()> hook) { beforeReadlink_ = std::move(hook); }
  // Every readlink of name reads text, cut to the buffer's size as the system cuts it.
  void LinkText(std::string name, std::string text) {
    linkName_ = std::move(name);
    linkText_ = std::move(text);
  }
  int WritesIntoOtherKinds() const noexcept { return writesIntoOtherKinds_; }

  int OpenAt(int folder, const char* path, int flags, std::uint32_t mode) override {
    // The name is compared with the path as it is passed to the call, so the hook waits for an
    // open by the bare name, relative to the folder descriptor. The exchange empties the hook
    // before it runs, which keeps a later open from running it again.
    if (beforeOpen_ && (flags & O_CREAT) == 0 && openName_ == path) {
      std::exchange(beforeOpen_, nullptr)();
    }
    return FaultyFileSystem::OpenAt(folder, path, flags, mode);
  }
  ssize_t ReadlinkAt(int folder, const char* path, char* buffer, std::size_t size) override {
    if (beforeReadlink_) {
      std::exchange(beforeReadlink_, nullptr)();
    }
    if (!linkName_.empty() && linkName_ == path) {
      // As with the system's readlink, no null byte is added and a cut text gives a length equal
      // to size, so a full buffer is the caller's only sign of a cut.
      const std::size_t length = std::min(size, linkText_.size());
      std::memcpy(buffer, linkText_.data(), length);
      return static_cast<ssize_t>(length);
    }
    return FaultyFileSystem::ReadlinkAt(folder, path, buffer, size);
  }
  ssize_t Write(int descriptor, const void* buffer, std::size_t count) override {
    CountKind(descriptor);
    return FaultyFileSystem::Write(descriptor, buffer, count);
  }
  ssize_t Pwrite(int descriptor, const void* buffer, std::size_t count,
                 FileOffset offset) override {
    CountKind(descriptor);
    return FaultyFileSystem::Pwrite(descriptor, buffer, count, offset);
  }

 private:
  // Called before the write, so an attempt counts even when the write then fails. A descriptor
  // whose status cannot be read counts too, so that a count of zero does not hide one.
  void CountKind(int descriptor) {
    FileStatus status;
    if (FileSystem::Fstat(descriptor, &status) != 0 || !S_ISREG(status.mode)) {
      ++writesIntoOtherKinds_;
    }
  }

  std::string openName_;
  std::function<void()> beforeOpen_;
  std::function<void()> beforeReadlink_;
  std::string linkName_;
  std::string linkText_;
  int writesIntoOtherKinds_ = 0;
};

// Makes the current folder another one for the lifetime of a scope.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path previous_;
};

TEST(SaveEdgesTest, NoPathAndAnEmptyPathAreRefusedBeforeTheSystemIsAsked) {
  ScratchFolder folder;
  // A file made by mistake from an empty path would land in the scratch folder, where the last
  // check sees it. Declared after folder, this object is destroyed first, so the process has left
  // the folder by the time folder goes.
  const InFolder here(folder.Root());
  FaultyFileSystem system;
  {
    const ScopedFileSystem installed(system);
    EXPECT_FALSE(SaveFileSafely(nullptr, kNew));
    EXPECT_FALSE(SaveFileSafely("", kNew));
  }
  EXPECT_EQ(system.Calls(FileStep::kOpen), 0);
  EXPECT_EQ(system.Calls(FileStep::kCreate), 0);
  EXPECT_TRUE(folder.Names().empty());
}

enum class Intruder { kFifo, kDevice };

const char* IntruderName(Intruder intruder) {
  return intruder == Intruder::kFifo ? "Fifo" : "Device";
}
void PrintTo(Intruder intruder, std::ostream* out) {
  *out << IntruderName(intruder);
}

class SwappedTargetTest : public testing::TestWithParam<Intruder> {};

// The target has a second name, so the save writes it in place; as it opens it, a FIFO or a
// device has taken the target's name.
TEST_P(SwappedTargetTest, AFileOfAnotherKindThatTakesTheTargetsNameIsNeverWrittenInto) {
  const bool fifo = GetParam() == Intruder::kFifo;
  if (!fifo && ::geteuid() != 0) {
    GTEST_SKIP() << "device nodes are made by root";
  }
  ScratchFolder folder;
  const std::string path = folder.Path("target.atr");
  WriteBytes(path, kOld);
  fs::create_hard_link(path, folder.Path("other.atr"));
  const std::string intruder = folder.Path("intruder");
  ASSERT_EQ(fifo ? ::mkfifo(intruder.c_str(), 0666)
                 : ::mknod(intruder.c_str(), S_IFCHR | 0666, makedev(1, 3)),
            0)
      << std::strerror(errno);
  // A reader, so that anything written into the FIFO stays there to be found.
  const int reader = fifo ? ::open(intruder.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  RacingFileSystem system;
  // The rename takes the target's name away from the old file, which lives on as other.atr. That
  // name still holding the old bytes shows that the save did not write into the old file either.
  system.BeforeOpenOf("target.atr", [&] { fs::rename(intruder, path); });
  bool saved = true;
  {
    const ScopedFileSystem installed(system);
    saved = Save(path);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(system.WritesIntoOtherKinds(), 0);
  EXPECT_EQ(fs::symlink_status(path).type(), fifo ? fs::file_type::fifo : fs::file_type::character);
  if (fifo) {
    char byte = 0;
    // With nothing written, read gives 0 or fails; a result of 1 would be a byte that the save let
    // into the FIFO.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
    ::close(reader);
  }
  EXPECT_EQ(ReadBytes(folder.Path("other.atr")), kOld);
  EXPECT_EQ(folder.Names(), (Names{"other.atr", "target.atr"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SwappedTargetTest,
                         testing::Values(Intruder::kFifo, Intruder::kDevice),
                         [](const testing::TestParamInfo<Intruder>& paramInfo) {
                           return std::string(IntruderName(paramInfo.param));
                         });

// link.atr, a symbolic link to real.atr, which holds the old bytes.
class LinkedTargetTest : public testing::Test {
 protected:
  LinkedTargetTest() {
    WriteBytes(real, kOld);
    fs::create_symlink("real.atr", link);
  }

  // Declared before the two paths, whose initialisers call it.
  ScratchFolder folder;
  const std::string real = folder.Path("real.atr");
  const std::string link = folder.Path("link.atr");
};

TEST_F(LinkedTargetTest, ALinkReplacedByAFileBetweenTheLookAndTheReadIsRefused) {
  WriteBytes(folder.Path("swap"), kSwapped);
  RacingFileSystem system;
  // The save asks for the link's text when the rename has already put a regular file under its
  // name. readlink then fails with EINVAL, and the file that arrived must keep its own bytes.
  system.BeforeReadlink([&] { fs::rename(folder.Path("swap"), link); });
  {
    const ScopedFileSystem installed(system);
    EXPECT_FALSE(Save(link));
  }
  EXPECT_EQ(ReadBytes(link), kSwapped);
  EXPECT_EQ(ReadBytes(real), kOld);
  EXPECT_EQ(folder.Names(), (Names{"link.atr", "real.atr"}));
}

TEST_F(LinkedTargetTest, ALinkRemovedBetweenTheLookAndTheReadIsRefused) {
  RacingFileSystem system;
  // readlink now fails with ENOENT. The names checked at the end show that the save did not take
  // this for a path where a new file may be made.
  system.BeforeReadlink([&] { fs::remove(link); });
  {
    const ScopedFileSystem installed(system);
    EXPECT_FALSE(Save(link));
  }
  EXPECT_EQ(ReadBytes(real), kOld);
  EXPECT_EQ(folder.Names(), Names{"real.atr"});
}

struct LongLinkCase {
  const char* name;
  std::size_t length;  // of the link's text, which names real.atr in its first PATH_MAX bytes
  bool followed;
  friend void PrintTo(const LongLinkCase& link, std::ostream* out) { *out << link.name; }
};

class LongLinkTest : public LinkedTargetTest, public testing::WithParamInterface<LongLinkCase> {};

// Slashes, then the absolute path of real.atr, ending at the longest length that does not
// fill a buffer of PATH_MAX bytes or at PATH_MAX itself; then whatever fills the rest.
std::string LinkTextTo(const std::string& real, std::size_t length) {
  // With a PATH_MAX of 4096, a length of 4095 gives slashes and the path and nothing more, while
  // 4101 gives 4096 such bytes and then 5 'x'. Cut to the buffer, that longer text names real.atr
  // exactly, so a save that followed a cut text would write into it and be noticed. real must not
  // be longer than end, or the count of slashes wraps around.
  const std::size_t end = std::min<std::size_t>(length, PATH_MAX);
  std::string text(end - real.size(), '/');
  text.append(real);
  text.resize(length, 'x');
  return text;
}

TEST_P(LongLinkTest, ALinkTextThatFillsTheBufferIsRefusedNotFollowedCutShort) {
  RacingFileSystem system;
  system.LinkText("link.atr", LinkTextTo(real, GetParam().length));
  // Starts as the opposite of the expected answer, so only the save can make the check pass.
  bool saved = !GetParam().followed;
  {
    const ScopedFileSystem installed(system);
    saved = Save(link);
  }
  EXPECT_EQ(saved, GetParam().followed);
  EXPECT_EQ(ReadBytes(real), GetParam().followed ? kNew : kOld);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(folder.Names(), (Names{"link.atr", "real.atr"}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongLinkTest,
                         testing::Values(LongLinkCase{"OneShortOfPathMax", PATH_MAX - 1, true},
                                         LongLinkCase{"PathMax", PATH_MAX, false},
                                         LongLinkCase{"BeyondPathMax", PATH_MAX + 5, false}),
                         [](const testing::TestParamInfo<LongLinkCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

class LinkChainTest : public testing::TestWithParam<int> {};

// hop1 -> hop2 -> ... -> hopN -> real.atr: N links between the path and the file.
TEST_P(LinkChainTest, FollowsTheSystemsFortyLinksAndNoMore) {
  const int links = GetParam();
  ScratchFolder folder;
  WriteBytes(folder.Path("real.atr"), kOld);
  for (int hop = 1; hop <= links; ++hop) {
    // With two links, hop1 names hop2 and hop2 names real.atr.
    fs::create_symlink(hop == links ? "real.atr" : "hop" + std::to_string(hop + 1),
                       folder.Path("hop" + std::to_string(hop)));
  }
  // Linux refuses a path of more than 40 links with ELOOP, so 40 and 41 are the two sides of that
  // limit.
  const bool followed = links <= 40;
  EXPECT_EQ(Save(folder.Path("hop1")), followed);
  EXPECT_EQ(ReadBytes(folder.Path("real.atr")), followed ? kNew : kOld);
  EXPECT_EQ(folder.Names().size(), static_cast<std::size_t>(links) + 1);
  EXPECT_TRUE(fs::is_symlink(folder.Path("hop1")));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkChainTest, testing::Values(40, 41),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                           return std::to_string(paramInfo.param) + "Links";
                         });

std::size_t OpenDescriptors() {
  // Listing this folder takes a descriptor that is itself listed. It is in both of the counts a
  // test compares, so it does not disturb the comparison.
  const auto entries = fs::directory_iterator("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(fs::begin(entries), fs::end(entries)));
}

TEST(SaveEdgesTest, AnEarlierCallsPermissionErrorLeavesNoFolderOpen) {
  ScratchFolder folder;
  WriteBytes(folder.Path("target.atr"), kOld);
  fs::create_directory(folder.Path("data"));
  fs::create_symlink("data/real.atr", folder.Path("link.atr"));
  // An existing file, a new file, and a link to a file not yet made in another folder.
  for (const char* name : {"target.atr", "new.atr", "link.atr"}) {
    const std::size_t before = OpenDescriptors();
    // Successful calls need not clear errno, so a save that read it without a failure of its own
    // would take this for a folder that refuses new files.
    errno = EACCES;
    EXPECT_TRUE(Save(folder.Path(name))) << name;
    EXPECT_EQ(OpenDescriptors(), before) << name;
  }
  EXPECT_EQ(ReadBytes(folder.Path("data/real.atr")), kNew);
}

}  // namespace
