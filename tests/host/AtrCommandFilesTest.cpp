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

// plchost under a file size limit of 0: the shell does with SIGXFSZ what signal says first, and
// plchost's standard error goes with its output, in the order written, through the pipe, which
// the limit leaves alone.
CommandResult UnderNoFileSize(const char* signal, const std::string& prefix,
                              const std::string& arguments) {
  return RunCommand("sh -c \"" + std::string(signal) + "ulimit -f 0; exec " + prefix +
                    PlchostPath() + " " + arguments + " 2>&1\"");
}

// What the shell does with SIGXFSZ before it starts plchost, which ignores it either way.
class AtrCommandFullDiskTest : public testing::TestWithParam<const char*> {};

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
  const CommandResult run = UnderNoFileSize(GetParam(), user, "atr create " + path + " --json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      run.output,
      "{\"result\":false,\"messages\":[]}\nplchost: atr create: the save went past the file size "
      "limit of 0 bytes (ulimit -f)\n");
  EXPECT_EQ(ReadBytes(path), AtrFileWithIds(2));
  EXPECT_EQ(fs::directory_iterator(folder.Path("ro"))->path(), path) << "the one file there";
}

INSTANTIATE_TEST_SUITE_P(Signals, AtrCommandFullDiskTest, testing::Values("trap '' XFSZ; ", ""),
                         [](const testing::TestParamInfo<const char*>& paramInfo) {
                           return std::string(*paramInfo.param ? "Ignored" : "Default");
                         });

struct SizeLimitCase {
  const char* name;
  const char* arguments;  // FILE stands for the file's path
  bool present;           // whether the file is there before
  const char* output;
  friend void PrintTo(const SizeLimitCase& limit, std::ostream* out) { *out << limit.name; }
};

class AtrCommandSizeLimitTest : public testing::TestWithParam<SizeLimitCase> {};

// In a folder of one's own the save goes through a new file, which the limit stops: the run
// says so and every file is as it was, no new one left behind.
TEST_P(AtrCommandSizeLimitTest, ASavePastTheLimitSaysSoAndChangesNoFile) {
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  if (GetParam().present) {
    WriteBytes(path, AtrFileWithIds(2));
  }
  std::string arguments = GetParam().arguments;
  arguments.replace(arguments.find("FILE"), 4, path);
  const CommandResult run = UnderNoFileSize("", "", arguments);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(folder.Names(),
            GetParam().present ? std::vector<std::string>{"f.atr"} : std::vector<std::string>{});
  if (GetParam().present) {
    EXPECT_EQ(ReadBytes(path), AtrFileWithIds(2));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AtrCommandSizeLimitTest,
    testing::Values(
        SizeLimitCase{"CreateOver", "atr create FILE", true,
                      "result        false\nplchost: atr create: the save went past the file "
                      "size limit of 0 bytes (ulimit -f)\n"},
        SizeLimitCase{"CreateNew", "atr create FILE", false,
                      "result        false\nplchost: atr create: the save went past the file "
                      "size limit of 0 bytes (ulimit -f)\n"},
        SizeLimitCase{"Settings", "settings FILE --set parity=odd", true,
                      "message  Error M03_7:  Unable to save PLC attributes file (*.atr). (style "
                      "0x30, help 0)\nplchost: \"Ok\" did not close the dialog: the save went "
                      "past the file size limit of 0 bytes (ulimit -f); nothing saved\n"}),
    [](const testing::TestParamInfo<SizeLimitCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

}  // namespace
