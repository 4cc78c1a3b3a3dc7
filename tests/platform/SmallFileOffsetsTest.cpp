// Compiled without large-file support (-U_FILE_OFFSET_BITS), as a host may be: in the 32-bit
// build its off_t and struct stat are then the small ones. Its file system overrides the
// platform's call for call all the same, and both read the same status and offsets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/file/FileSystem.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "support/ScratchFolder.h"

#if defined(__i386__)
static_assert(sizeof(off_t) == 4, "this file is compiled with the 32-bit off_t");
#endif

namespace {

// The system's own calls, with what the platform was told and asked for kept.
class SeeingFileSystem : public FileSystem {
 public:
  int Fstat(int descriptor, FileStatus* status) override {
    const int result = FileSystem::Fstat(descriptor, status);
    seen.push_back(*status);
    return result;
  }
  ssize_t Pwrite(int descriptor, const void* buffer, std::size_t count,
                 FileOffset offset) override {
    writes.push_back({offset, count});
    return FileSystem::Pwrite(descriptor, buffer, count, offset);
  }
  int Ftruncate(int descriptor, FileOffset length) override {
    cuts.push_back(length);
    return FileSystem::Ftruncate(descriptor, length);
  }

  struct Write {
    FileOffset offset;
    std::size_t count;
    bool operator==(const Write&) const = default;
  };
  std::vector<FileStatus> seen;
  std::vector<Write> writes;
  std::vector<FileOffset> cuts;
};

TEST(SmallFileOffsetsTest, AReadSeesTheFilesStatusAsTheSystemGivesIt) {
  ScratchFolder folder;
  const std::string path = folder.Path("file.atr");
  WriteBytes(path, Bytes{'G', 'E', 0, 4, 0xFF});
  SeeingFileSystem system;
  const ScopedFileSystem installed(system);

  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  ASSERT_FALSE(system.seen.empty());
  struct stat expected {};
  ASSERT_EQ(::stat(path.c_str(), &expected), 0);
  const FileStatus& seen = system.seen.front();
  EXPECT_EQ(seen.size, 5);
  EXPECT_TRUE(S_ISREG(seen.mode));
  EXPECT_EQ(seen.inode, static_cast<std::uint64_t>(expected.st_ino));
  EXPECT_EQ(seen.owner, static_cast<std::uint32_t>(expected.st_uid));
  std::uint8_t bytes[8] = {};
  EXPECT_EQ(file.Read(bytes, sizeof bytes), 5u);
}

TEST(SmallFileOffsetsTest, AnInPlaceSaveWritesAndCutsAtTheOffsetsTheOverrideIsGiven) {
  ScratchFolder folder;
  const std::string path = folder.Path("file.atr");
  WriteBytes(path, Bytes(100, 'o'));
  // A second name keeps the save in place, where it writes at offsets and cuts the file.
  const std::string other = folder.Path("other.atr");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  SeeingFileSystem system;
  const ScopedFileSystem installed(system);

  const Bytes saved{'n', 'e', 'w'};
  ASSERT_TRUE(SaveFileSafely(path.c_str(), saved));
  EXPECT_EQ(ReadBytes(path), saved);
  ASSERT_FALSE(system.writes.empty());
  EXPECT_EQ(system.writes.front(), (SeeingFileSystem::Write{0, saved.size()}));
  EXPECT_EQ(system.cuts, std::vector<FileOffset>{3});
}

}  // namespace
