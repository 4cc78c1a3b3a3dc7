// plchost atr with paths that are no regular file, and with a disk that takes no byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/AtrFiles.h"
#include "support/NonRegularFiles.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

CommandResult Atr(const std::string& arguments) {
  return RunCommand(PlchostPath() + " atr " + arguments);
}

class AtrCommandNonRegularFileTest : public testing::TestWithParam<NonRegularKind> {};

TEST_P(AtrCommandNonRegularFileTest, CheckFindsNoFileAndShowCannotRead) {
  ScratchFolder folder;
  // The longest file, so that a command that took the FIFO would read it all without waiting.
  NonRegularFile special(GetParam(), folder, AtrFileWithIds(16));
  const CommandResult check = Atr("check " + special.Path() + " --json");
  EXPECT_EQ(check.status, 1) << check.errors;
  EXPECT_EQ(check.output, "{\"exists\":false,\"matches\":false}\n");
  const CommandResult show = Atr("show " + special.Path() + " --json");
  EXPECT_EQ(show.status, 1);
  EXPECT_EQ(show.output, "");
  EXPECT_EQ(show.errors, "plchost: cannot read " + special.Path() + "\n");
  if (GetParam() == NonRegularKind::kFifoWithWriter) {
    EXPECT_EQ(special.Unread(), AtrFileWithIds(16));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtrCommandNonRegularFileTest, testing::ValuesIn(kNonRegularKinds),
                         [](const testing::TestParamInfo<NonRegularKind>& paramInfo) {
                           return std::string(NonRegularKindName(paramInfo.param));
                         });

struct FullDiskCase {
  const char* name;
  const char* signal;  // what the shell does with SIGXFSZ before it starts plchost
  int status;          // as the shell reports it: 128 + the signal that killed plchost
  const char* output;
  friend void PrintTo(const FullDiskCase& full, std::ostream* out) { *out << full.name; }
};

class AtrCommandFullDiskTest : public testing::TestWithParam<FullDiskCase> {};

// The owner of a file in a folder of someone else's saves it where not one byte may be
// written: the save writes in place, fails, and the file keeps its bytes.
TEST_P(AtrCommandFullDiskTest, ACreateThatCannotWriteInPlaceLeavesTheFileWhole) {
  ScratchFolder folder;
  const std::string path = folder.Path("ro/mine.atr");
  fs::create_directory(folder.Path("ro"));
  WriteBytes(path, AtrFileWithIds(2));
  std::string user;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  fs::permissions(folder.Root(), fs::perms(0755));
  fs::permissions(folder.Path("ro"), fs::perms(0555));
  const CommandResult run =
      RunCommand("sh -c \"" + std::string(GetParam().signal) + "ulimit -f 0; exec " + user +
                 PlchostPath() + " atr create " + path + " --json\"");
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(ReadBytes(path), AtrFileWithIds(2));
  EXPECT_EQ(fs::directory_iterator(folder.Path("ro"))->path(), path) << "the one file there";
}

INSTANTIATE_TEST_SUITE_P(Signals, AtrCommandFullDiskTest,
                         testing::Values(FullDiskCase{"Ignored", "trap '' XFSZ; ", 1,
                                                      "{\"result\":false,\"messages\":[]}\n"},
                                         FullDiskCase{"Default", "", 128 + SIGXFSZ, ""}),
                         [](const testing::TestParamInfo<FullDiskCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

}  // namespace
