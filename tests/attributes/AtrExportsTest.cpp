/*
 * Calls the driver's exports for attributes files as a client would: the loaded module is asked
 * for a function by name, given a CString path, and judged by its answer, the recorded messages
 * and the bytes left on disk. The two questions about a file stay silent in these tests. Creation
 * shows a message for an empty path and just answers false for the other failures tried.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gesnpx/exports.h"
#include "support/AtrFiles.h"
#include "support/LoadedDriver.h"
#include "support/NonRegularFiles.h"
#include "support/ScratchFolder.h"
#include "support/StringBlocks.h"
#include "support/UnprivilegedScope.h"

namespace {

namespace fs = std::filesystem;

const ShownMessage kSaveMessage{"Error M03_7:  Unable to save PLC attributes file (*.atr).", 0x30,
                                0};

class AtrExportsTest : public DriverTest {
 protected:
  bool Exists(const std::string& path) const {
    return Export<AtrFileFunction>("IsAtrFileExist")(CString(path.c_str()));
  }
  bool Matches(const std::string& path) const {
    return Export<AtrFileFunction>("IsAtrFileMatchingWithPLCDll")(CString(path.c_str()));
  }
  bool Create(const std::string& path) const {
    return Export<AtrFileFunction>("CreateAtrFileWithDefaultAttributes")(CString(path.c_str()));
  }

  ScratchFolder folder;
};

struct IdentityCase {
  const char* name;
  std::optional<Bytes> bytes;  // nothing: no file at the path
  bool exists;
  bool matches;
  friend void PrintTo(const IdentityCase& identity, std::ostream* out) { *out << identity.name; }
};

class AtrIdentityTest : public AtrExportsTest, public testing::WithParamInterface<IdentityCase> {};

// Cases with bytes read the file again at the end, to show that neither question wrote to it.
TEST_P(AtrIdentityTest, TellsWhetherTheFileExistsAndIsThisDriversWithoutAMessage) {
  const std::string path = folder.Path("file.atr");
  if (GetParam().bytes) {
    WriteBytes(path, *GetParam().bytes);
  }
  EXPECT_EQ(Exists(path), GetParam().exists);
  EXPECT_EQ(Matches(path), GetParam().matches);
  EXPECT_TRUE(messages.Messages().empty());
  if (GetParam().bytes) {
    EXPECT_EQ(ReadBytes(path), *GetParam().bytes) << "the tests change nothing";
  }
}

// The match rests on the first two bytes, 2 then 4, whatever follows: {2, 4} is enough, while one
// byte exists but cannot match. The four near misses move one code by one, up or down, so a check
// of a single byte or of a range would fail.
INSTANTIATE_TEST_SUITE_P(Files, AtrIdentityTest,
                         testing::Values(IdentityCase{"Missing", std::nullopt, false, false},
                                         IdentityCase{"Empty", Bytes{}, true, false},
                                         IdentityCase{"OneByte", Bytes{2}, true, false},
                                         IdentityCase{"TwoFour", Bytes{2, 4}, true, true},
                                         IdentityCase{"TwoFourThenAnything",
                                                      Bytes{2, 4, 9, 0xFF, 'x'}, true, true},
                                         IdentityCase{"TwoFive", Bytes{2, 5, 0}, true, false},
                                         IdentityCase{"ThreeFour", Bytes{3, 4, 0}, true, false},
                                         IdentityCase{"OneFour", Bytes{1, 4, 0}, true, false},
                                         IdentityCase{"TwoThree", Bytes{2, 3, 0}, true, false},
                                         IdentityCase{"Default", DefaultAtrFile(), true, true}),
                         [](const testing::TestParamInfo<IdentityCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

TEST_F(AtrExportsTest, NoFileAtAnEmptyPathOrAFolder) {
  for (const std::string& path : {std::string(), folder.Root().string()}) {
    EXPECT_FALSE(Exists(path)) << path;
    EXPECT_FALSE(Matches(path)) << path;
  }
  EXPECT_TRUE(messages.Messages().empty());
}

class AtrNonRegularFileTest : public AtrExportsTest,
                              public testing::WithParamInterface<NonRegularKind> {};

TEST_P(AtrNonRegularFileTest, IsNoFileAndIsAnsweredAtOnceWithoutReadingIt) {
  NonRegularFile special(GetParam(), folder, DefaultAtrFile());
  EXPECT_FALSE(Exists(special.Path()));
  EXPECT_FALSE(Matches(special.Path()));
  EXPECT_TRUE(messages.Messages().empty());
  // Reading a FIFO uses its bytes up, so finding them all unread shows that neither call took one.
  if (GetParam() == NonRegularKind::kFifoWithWriter) {
    EXPECT_EQ(special.Unread(), DefaultAtrFile());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtrNonRegularFileTest, testing::ValuesIn(kNonRegularKinds),
                         [](const testing::TestParamInfo<NonRegularKind>& paramInfo) {
                           return std::string(NonRegularKindName(paramInfo.param));
                         });

TEST_F(AtrExportsTest, MatchingReadsTheExportedCodesAtEachCall) {
  const std::string path = folder.Path("file.atr");
  WriteBytes(path, {3, 4});
  EXPECT_FALSE(Matches(path));
  // The reference matters: writing through it changes the variable the next call reads. The file
  // {3, 4} fails against 2 and matches once this is 3.
  auto& mfgCode = Data<std::uint8_t>("Plc_Mfg_Code");
  mfgCode = 3;
  EXPECT_TRUE(Matches(path));
  // Restores the code that {2, 4} files need. The checks above are EXPECTs, which carry on after a
  // failure, so this line is still reached.
  mfgCode = 2;
}

TEST_F(AtrExportsTest, CreatesTheDefaultFileThatExistsAndMatches) {
  const std::string path = folder.Path("new.atr");
  EXPECT_TRUE(Create(path));
  EXPECT_EQ(ReadBytes(path), DefaultAtrFile());
  EXPECT_TRUE(Exists(path));
  EXPECT_TRUE(Matches(path));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(AtrExportsTest, ReplacesAnotherDriversLongerFileByTheDefaultOne) {
  const std::string path = folder.Path("other.atr");
  // 300 bytes against the 52 of a default file: writing without cutting would leave 248 old bytes
  // behind.
  WriteBytes(path, Bytes(300, 7));
  EXPECT_TRUE(Create(path));
  EXPECT_EQ(ReadBytes(path), DefaultAtrFile());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"other.atr"});
}

TEST_F(AtrExportsTest, AnEmptyPathShowsTheSaveMessage) {
  EXPECT_FALSE(Create(""));
  EXPECT_EQ(messages.Messages(), std::vector<ShownMessage>{kSaveMessage});
}

TEST_F(AtrExportsTest, AMissingFolderIsFalseWithoutAMessage) {
  EXPECT_FALSE(Create(folder.Path("missing/new.atr")));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_TRUE(fs::is_empty(folder.Root()));
}

TEST_F(AtrExportsTest, AFileThisProcessMayNotWriteIsLeftAlone) {
  // A privileged process may write whatever the mode bits say, so 0444 refuses nothing until
  // privileges are dropped. The folder is made after the switch and, as locals are destroyed in
  // reverse order, removed before the scope ends.
  UnprivilegedScope user;
  ScratchFolder own;
  const std::string path = own.Path("locked.atr");
  WriteBytes(path, AtrFileWithIds(2));
  fs::permissions(path, fs::perms(0444));
  EXPECT_FALSE(Create(path));
  EXPECT_EQ(ReadBytes(path), AtrFileWithIds(2));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(AtrExportsTest, WritesThroughASymbolicLink) {
  const std::string target = folder.Path("real.atr");
  WriteBytes(target, AtrFileWithIds(2));
  // The relative target resolves in the link's own folder. A save that renamed a new file over the
  // path would turn the link into a regular file and leave real.atr unchanged.
  fs::create_symlink("real.atr", folder.Path("link.atr"));
  EXPECT_TRUE(Create(folder.Path("link.atr")));
  EXPECT_TRUE(fs::is_symlink(folder.Path("link.atr")));
  EXPECT_EQ(ReadBytes(target), DefaultAtrFile());
}

TEST_F(AtrExportsTest, EveryExportReleasesItsCopyOfThePath) {
  WriteBytes(folder.Path("file.atr"), DefaultAtrFile());
  for (const char* name :
       {"IsAtrFileExist", "IsAtrFileMatchingWithPLCDll", "CreateAtrFileWithDefaultAttributes"}) {
    for (const std::string& where : {folder.Path("file.atr"), folder.Path("missing/file.atr")}) {
      // Counted before the caller's CString exists and again after the inner block has destroyed
      // it, so a difference points to a block the call kept. The path with the missing folder
      // covers the failing way out.
      const long before = LiveStringBlocks();
      {
        const CString path(where.c_str());
        Export<AtrFileFunction>(name)(path);
      }
      EXPECT_EQ(LiveStringBlocks(), before) << name << " " << where;
    }
  }
}

TEST_F(AtrExportsTest, TheSaveMessageIgnoresTheCodecsSwitch) {
  auto silence = Export<ValidatePlcFunction>("ValidatePlcWithOutMsg");
  ASSERT_NE(silence, nullptr);
  AddressRecord record{};
  // Makes the codec fail with its messages off. If that switch were shared and stayed off, the
  // Create below would be silent too.
  EXPECT_FALSE(silence(&record, "not an address", 0, 0, false, false));
  EXPECT_TRUE(messages.Messages().empty()) << "the switch is off";
  EXPECT_FALSE(Create(""));
  EXPECT_EQ(messages.Messages(), std::vector<ShownMessage>{kSaveMessage});
}

}  // namespace
