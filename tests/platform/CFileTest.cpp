/*
 * Checks CFile against real files in a scratch folder and, where an error must be forced or calls
 * counted, against a FaultyFileSystem installed for a scope. Parameterized tests cover the open
 * modes, files that are not regular, failing write steps and failing locks. Single tests follow
 * reading, writing, closing, permissions and the cause of a failed open. Failures are expected as
 * results, false or an empty optional, and a refused open must leave the file's size, or its
 * absence, as it was.
 */
#include "gesnpx/platform/file/CFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/FaultyFileSystem.h"
#include "support/NonRegularFiles.h"
#include "support/ScratchFolder.h"
#include "support/UnprivilegedScope.h"

namespace {

// Six bytes with a zero and a 0xFF among them, so code that took them for text, or 0xFF for an end
// mark, would show.
const Bytes kContent{'G', 'E', 0, 4, 0xFF, 'x'};

struct OpenCase {
  const char* name;
  bool existing;  // the file is there before the open, holding kContent
  UINT flags;
  // Expected both as the result of Open and as the state of IsOpen afterwards.
  bool opens;
  std::optional<std::size_t> sizeAfter;  // nothing: no file there after the open
  friend void PrintTo(const OpenCase& open, std::ostream* out) { *out << open.name; }
};

class CFileOpenTest : public testing::TestWithParam<OpenCase> {};

// Apart from the result, the file left behind is checked: WriteAlone and ReadWrite must be refused
// with all six bytes still there, and CreateAlone without making a file.
TEST_P(CFileOpenTest, OpensOnlyInTheModesOfTheModule) {
  const OpenCase& open = GetParam();
  ScratchFolder folder;
  const std::string path = folder.Path("file.atr");
  if (open.existing) {
    WriteBytes(path, kContent);
  }
  CFile file;
  EXPECT_EQ(file.Open(path.c_str(), open.flags), open.opens);
  EXPECT_EQ(file.IsOpen(), open.opens);
  // Closing succeeds after a refused open too, since there is nothing to close.
  EXPECT_EQ(file.Close(), true);
  if (open.sizeAfter) {
    EXPECT_EQ(ReadBytes(path).size(), *open.sizeAfter);
  } else {
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CFileOpenTest,
    testing::Values(OpenCase{"ReadExisting", true, CFile::modeRead, true, kContent.size()},
                    OpenCase{"ReadMissing", false, CFile::modeRead, false, std::nullopt},
                    OpenCase{"CreateMissing", false, CFile::modeCreate | CFile::modeWrite, true, 0},
                    OpenCase{"CreateTruncates", true, CFile::modeCreate | CFile::modeWrite, true,
                             0},
                    OpenCase{"WriteAlone", true, CFile::modeWrite, false, kContent.size()},
                    OpenCase{"CreateAlone", false, CFile::modeCreate, false, std::nullopt},
                    OpenCase{"ReadWrite", true, 0x0002, false, kContent.size()}),
    [](const testing::TestParamInfo<OpenCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(CFileTest, AFolderDoesNotOpenForReading) {
  ScratchFolder folder;
  CFile file;
  // The system itself lets a folder be opened read-only, so the refusal has to come from more than
  // a failed open call.
  EXPECT_FALSE(file.Open(folder.Root().c_str(), CFile::modeRead));
  EXPECT_FALSE(file.IsOpen());
}

struct NonRegularOpenCase {
  NonRegularKind kind;
  UINT flags;
};

// Lists a case by its name instead of its bytes.
void PrintTo(const NonRegularOpenCase& openCase, std::ostream* out) {
  *out << NonRegularKindName(openCase.kind)
       << (openCase.flags == CFile::modeRead ? " read" : " create");
}

class CFileNonRegularTest : public testing::TestWithParam<NonRegularOpenCase> {};

TEST_P(CFileNonRegularTest, OnlyARegularFileOpensAndNothingElseIsWaitedForOrRead) {
  ScratchFolder folder;
  NonRegularFile special(GetParam().kind, folder, kContent);
  CFile file;
  // A FIFO that has no writer would block a plain open for reading, and one without a reader would
  // block an open for writing.
  EXPECT_FALSE(file.Open(special.Path().c_str(), GetParam().flags));
  EXPECT_FALSE(file.IsOpen());
  // This kind has bytes waiting to be read. They must all still be there, which shows that the
  // refused open consumed none.
  if (GetParam().kind == NonRegularKind::kFifoWithWriter) {
    EXPECT_EQ(special.Unread(), kContent);
  }
}

std::vector<NonRegularOpenCase> EveryNonRegularKindInEveryMode() {
  std::vector<NonRegularOpenCase> cases;
  for (const NonRegularKind kind : kNonRegularKinds) {
    // The explicit UINT gives both values one type, which the braced list needs for its element
    // type to be deduced.
    for (const UINT flags : {UINT{CFile::modeRead}, UINT{CFile::modeCreate | CFile::modeWrite}}) {
      cases.push_back({kind, flags});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CFileNonRegularTest,
                         testing::ValuesIn(EveryNonRegularKindInEveryMode()),
                         [](const testing::TestParamInfo<NonRegularOpenCase>& paramInfo) {
                           // The kind alone would occur twice, once for each mode; the suffix
                           // keeps the names unique.
                           return std::string(NonRegularKindName(paramInfo.param.kind)) +
                                  (paramInfo.param.flags == CFile::modeRead ? "Read" : "Create");
                         });

// Why an open failed: only "nothing there" is told apart, for the callers that may then make a
// file; the system's own error comes along.
TEST(CFileTest, AFailedOpenTellsWhetherNothingIsThere) {
  // Root may read a file whatever its permission bits say, so the EACCES case needs a user without
  // that right.
  UnprivilegedScope user;
  ScratchFolder folder;
  WriteBytes(folder.Path("locked"), kContent);
  // Write permission for the owner and nothing else: the file is there but cannot be read.
  std::filesystem::permissions(folder.Path("locked"), std::filesystem::perms(0200));
  WriteBytes(folder.Path("faulty"), kContent);
  FaultyFileSystem faulty(FileStep::kOpen, 1, EIO);
  // The three ENOENT cases are a missing file, an empty path and a missing parent folder. The
  // scratch folder itself comes last with osError 0: it is refused although no system error is
  // reported.
  struct {
    std::string path;
    FileSystem* system;
    int cause;
    long osError;
  } const cases[] = {
      {folder.Path("missing"), nullptr, CFileException::fileNotFound, ENOENT},
      {"", nullptr, CFileException::fileNotFound, ENOENT},
      {folder.Path("missing/file"), nullptr, CFileException::fileNotFound, ENOENT},
      {folder.Path("locked"), nullptr, CFileException::generic, EACCES},
      {folder.Path("faulty"), &faulty, CFileException::generic, EIO},
      {folder.Root().string(), nullptr, CFileException::generic, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.path);
    // Filled only for the case that brings its own file system, and emptied at the end of each
    // round so that the next case meets the real one.
    std::optional<ScopedFileSystem> installed;
    if (test.system) {
      installed.emplace(*test.system);
    }
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(test.path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, test.cause);
    EXPECT_EQ(error.m_lOsError, test.osError);
  }
}

TEST(CFileTest, OpensOneFileAtATime) {
  ScratchFolder folder;
  WriteBytes(folder.Path("first"), kContent);
  WriteBytes(folder.Path("second"), {});
  CFile file;
  ASSERT_TRUE(file.Open(folder.Path("first").c_str(), CFile::modeRead));
  // The second file exists and is readable, so the file already open is the reason for the
  // refusal.
  EXPECT_FALSE(file.Open(folder.Path("second").c_str(), CFile::modeRead));
  // Room for more than the six bytes of the first file. The second is empty, so a count of 6 can
  // only come from the first.
  Bytes read(8);
  EXPECT_EQ(file.Read(read.data(), 8), kContent.size()) << "still the first file";
}

TEST(CFileTest, ReadsUpToTheCountAndFewerWhereTheFileEnds) {
  ScratchFolder folder;
  WriteBytes(folder.Path("file"), kContent);
  CFile file;
  ASSERT_TRUE(file.Open(folder.Path("file").c_str(), CFile::modeRead));
  Bytes read(4);
  EXPECT_EQ(file.Read(read.data(), 4), 4u);
  EXPECT_EQ(read, Bytes(kContent.begin(), kContent.begin() + 4));
  // Six bytes read by fours come as 4, then 2, then 0. The end of the file is a count of zero,
  // unlike an error, which gives an empty optional.
  EXPECT_EQ(file.Read(read.data(), 4), 2u);
  EXPECT_EQ(file.Read(read.data(), 4), 0u);
}

TEST(CFileTest, WritesEveryByteThoughTheSystemTakesFewAtATime) {
  ScratchFolder folder;
  const std::string path = folder.Path("file");
  FaultyFileSystem system;
  // The system takes at most 4 bytes a call, so the single Write of 6 must go on with the
  // remaining 2: two calls in all.
  system.LimitWrites(4);
  {
    ScopedFileSystem installed(system);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(file.Write(kContent.data(), static_cast<UINT>(kContent.size())));
    EXPECT_TRUE(file.Flush());
    EXPECT_TRUE(file.Close());
  }
  EXPECT_EQ(system.Calls(FileStep::kWrite), 2);
  EXPECT_EQ(ReadBytes(path), kContent);
}

TEST(CFileTest, CreatesFilesWithTheUsualPermissions) {
  ScratchFolder folder;
  const mode_t previous = ::umask(022);
  CFile file;
  // Kept in a variable so that the umask, which belongs to the whole process, is restored before
  // an assertion can leave the test. With 022 masked out, the usual 0666 becomes 0644.
  const bool opened = file.Open(folder.Path("file").c_str(), CFile::modeCreate | CFile::modeWrite);
  ::umask(previous);
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::filesystem::status(folder.Path("file")).permissions(),
            std::filesystem::perms(0644));
}

TEST(CFileTest, ClosesAFileStillOpenWhenDestroyed) {
  ScratchFolder folder;
  WriteBytes(folder.Path("file"), kContent);
  FaultyFileSystem system;
  ScopedFileSystem installed(system);
  {
    CFile file;
    ASSERT_TRUE(file.Open(folder.Path("file").c_str(), CFile::modeRead));
    // Still open here; the count of 1 after the scope ends is therefore the destructor's doing.
    EXPECT_EQ(system.Calls(FileStep::kClose), 0);
  }
  EXPECT_EQ(system.Calls(FileStep::kClose), 1);
}

TEST(CFileTest, AClosedFileNeitherReadsNorWrites) {
  CFile file;
  Bytes buffer(4);
  // An empty optional and not 0, which would look like the end of a file.
  EXPECT_EQ(file.Read(buffer.data(), 4), std::nullopt);
  EXPECT_FALSE(file.Write(buffer.data(), 4));
  EXPECT_FALSE(file.Flush());
  EXPECT_TRUE(file.Close()) << "nothing to close";
}

TEST(CFileTest, AReadErrorIsAResult) {
  ScratchFolder folder;
  WriteBytes(folder.Path("file"), kContent);
  // The first read fails, while the open before it goes through.
  FaultyFileSystem system(FileStep::kRead, 1);
  ScopedFileSystem installed(system);
  CFile file;
  ASSERT_TRUE(file.Open(folder.Path("file").c_str(), CFile::modeRead));
  Bytes buffer(4);
  EXPECT_EQ(file.Read(buffer.data(), 4), std::nullopt);
}

class CFileWriteFaultTest : public testing::TestWithParam<FileStep> {};

TEST_P(CFileWriteFaultTest, IsAFalseResult) {
  ScratchFolder folder;
  FaultyFileSystem system(GetParam(), 1);
  ScopedFileSystem installed(system);
  CFile file;
  ASSERT_TRUE(file.Open(folder.Path("file").c_str(), CFile::modeCreate | CFile::modeWrite));
  // All three steps run before anything is checked, because a failed step must not spoil the
  // others. With kFlush failing, the results are true, false, true.
  const bool written = file.Write(kContent.data(), static_cast<UINT>(kContent.size()));
  const bool flushed = file.Flush();
  const bool closed = file.Close();
  EXPECT_EQ(written, GetParam() != FileStep::kWrite);
  EXPECT_EQ(flushed, GetParam() != FileStep::kFlush);
  EXPECT_EQ(closed, GetParam() != FileStep::kClose);
  EXPECT_FALSE(file.IsOpen()) << "a failed close releases the file all the same";
}

INSTANTIATE_TEST_SUITE_P(Steps, CFileWriteFaultTest,
                         testing::Values(FileStep::kWrite, FileStep::kFlush, FileStep::kClose),
                         [](const testing::TestParamInfo<FileStep>& paramInfo) {
                           return std::string(FileStepName(paramInfo.param));
                         });

// Whether another open of the file could take its exclusive lock now, as a save in place does.
bool ExclusiveLockIsFree(const std::string& path) {
  // A flock lock belongs to one open of a file, so this second open competes with a CFile even
  // within the same process.
  const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(other, 0) << path;
  // LOCK_NB makes a lock held elsewhere an immediate failure instead of a wait. A lock gained here
  // goes again with the close below.
  const bool free = ::flock(other, LOCK_EX | LOCK_NB) == 0;
  ::close(other);
  return free;
}

TEST(CFileTest, AFileOpenForReadingHoldsOffAnExclusiveLockUntilItCloses) {
  ScratchFolder folder;
  const std::string path = folder.Path("file");
  WriteBytes(path, kContent);
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  // Reading must hold a lock that conflicts with an exclusive one for as long as the file is open;
  // after Close the same question gets the other answer.
  EXPECT_FALSE(ExclusiveLockIsFree(path));
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(ExclusiveLockIsFree(path));
}

struct LockFaultCase {
  const char* name;
  int error;
  int lockCalls;  // an interrupted wait is taken up again
  friend void PrintTo(const LockFaultCase& fault, std::ostream* out) { *out << fault.name; }
};

class CFileLockFaultTest : public testing::TestWithParam<LockFaultCase> {};

TEST_P(CFileLockFaultTest, TheFileStillOpensAndReads) {
  ScratchFolder folder;
  WriteBytes(folder.Path("file"), kContent);
  // Only the first lock call fails. ENOLCK is accepted and the file opens after that one call;
  // EINTR leads to a second call, which succeeds, hence the count of 2.
  FaultyFileSystem system(FileStep::kLock, 1, GetParam().error);
  ScopedFileSystem installed(system);
  CFile file;
  ASSERT_TRUE(file.Open(folder.Path("file").c_str(), CFile::modeRead));
  Bytes read(8);
  EXPECT_EQ(file.Read(read.data(), 8), kContent.size());
  // Drops the two bytes of the buffer that the read did not fill, so the comparison covers the
  // content alone.
  read.resize(kContent.size());
  EXPECT_EQ(read, kContent);
  EXPECT_EQ(system.Calls(FileStep::kLock), GetParam().lockCalls);
}

INSTANTIATE_TEST_SUITE_P(Errors, CFileLockFaultTest,
                         testing::Values(LockFaultCase{"AFileSystemWithoutLocks", ENOLCK, 1},
                                         LockFaultCase{"AnInterruptedWait", EINTR, 2}),
                         [](const testing::TestParamInfo<LockFaultCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

}  // namespace
