/*
 * Runs plchost as a child process and compares its exit status, output and errors with exact
 * expected text, for the atr actions and for settings on the same kind of file. The tests build a
 * file in a fresh scratch folder, run a command on it, and read the bytes and folder names back
 * where the command must keep or change them. The statuses form one scheme: 0 for success, 1 for a
 * false result or an unreadable file, 2 for usage and load errors, 3 for a file in use. In the
 * lock tests a LockHolder has to hold its lock before plchost starts, and it stays alive while the
 * commands run. The memory test forks by itself, because it needs the kernel's figures for that
 * one child.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/AtrFiles.h"
#include "support/LoadedDriver.h"
#include "support/LockHolder.h"
#include "support/RunCommand.h"
#include "support/RunningProgram.h"
#include "support/ScratchFolder.h"
#include "support/UnprivilegedScope.h"

namespace {

using Json = nlohmann::ordered_json;

// In KiB, to compare with ru_maxrss: 128 << 10 is 131072 KiB, or 128 MiB. The huge file in the
// memory test is 1 GiB, eight times that, so a run that loaded it whole would go past the limit.
constexpr long kFewMegabytesKib = 128 << 10;  // what a plchost run may take, sanitizers included

// The arguments are pasted as they are into a command line that a shell splits, so a caller must
// quote an empty path or one with spaces, as in create ''.
CommandResult Atr(const std::string& arguments) {
  return RunCommand(PlchostPath() + " atr " + arguments);
}

// No file is there beforehand, so the run has to make the file as well as fill it with the default
// bytes.
TEST(AtrCommandTest, CreateWritesTheDefaultFile) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const CommandResult run = Atr("create " + path + " --json");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "{\"result\":true,\"messages\":[]}\n");
  EXPECT_EQ(ReadBytes(path), DefaultAtrFile());
}

// The quotes hand plchost an empty path as a real argument. Without them the path would be
// missing, which is a usage error with status 2 and not this failure with status 1.
TEST(AtrCommandTest, CreateReportsTheMessagesItShowed) {
  const CommandResult json = Atr("create '' --json");
  EXPECT_EQ(json.status, 1);
  // Parsed before it is compared, so spacing does not matter, but ordered_json keeps key order and
  // its equality depends on it. The style is a plain number here, 48, while the readable form
  // below prints it as 0x30.
  EXPECT_EQ(Json::parse(json.output),
            (Json{{"result", false},
                  {"messages", Json::array({{{"text",
                                              "Error M03_7:  Unable to save PLC attributes file "
                                              "(*.atr)."},
                                             {"style", 0x30},
                                             {"help", 0}}})}}));
  const CommandResult readable = Atr("create ''");
  EXPECT_EQ(readable.status, 1);
  EXPECT_EQ(readable.output,
            "result        false\n"
            "message       Error M03_7:  Unable to save PLC attributes file (*.atr). (style 0x30, "
            "help 0)\n");
}

// One file state and what check must say of it. The expected JSON has no line end; the test adds
// it.
struct CheckCase {
  const char* name;
  std::optional<Bytes> bytes;  // nothing: no file
  std::string json;
  int status;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in a
  // failure, not a dump of its bytes.
  friend void PrintTo(const CheckCase& check, std::ostream* out) { *out << check.name; }
};

class AtrCheckTest : public testing::TestWithParam<CheckCase> {};

// Without bytes nothing is written, so the path names no file. Status 0 goes with both answers
// being true; a file that exists but does not match still gives 1.
TEST_P(AtrCheckTest, ReportsBothTests) {
  ScratchFolder folder;
  const std::string path = folder.Path("file.atr");
  if (GetParam().bytes) {
    WriteBytes(path, *GetParam().bytes);
  }
  const CommandResult run = Atr("check " + path + " --json");
  EXPECT_EQ(run.status, GetParam().status) << run.errors;
  EXPECT_EQ(run.output, GetParam().json + "\n");
}

// The three cases cover the combinations of the two answers that can occur: no file, a file of two
// bytes that does not match, and the default file that does.
INSTANTIATE_TEST_SUITE_P(
    Files, AtrCheckTest,
    testing::Values(CheckCase{"Missing", std::nullopt, R"({"exists":false,"matches":false})", 1},
                    CheckCase{"Foreign", Bytes{3, 4}, R"({"exists":true,"matches":false})", 1},
                    CheckCase{"Default", DefaultAtrFile(), R"({"exists":true,"matches":true})", 0}),
    [](const testing::TestParamInfo<CheckCase>& paramInfo) {
      // The name becomes part of the test's name, so it must be unique in the suite and hold no
      // spaces or punctuation.
      return std::string(paramInfo.param.name);
    });

// Pins the column layout: the value starts at column 15, after a label padded with spaces to 14.
TEST(AtrCommandTest, CheckPrintsReadably) {
  ScratchFolder folder;
  const CommandResult run = Atr("check " + folder.Path("missing.atr"));
  EXPECT_EQ(run.output, "exists        false\nmatches       false\n");
}

// A file with one ID, a default ID of eight characters and foreign bytes where Read looks not.
Bytes ShownFile() {
  // Starts from a valid file with one ID, so the length and the ID record stay right while single
  // bytes are changed. The offsets used here come back in the JSON test: 0 is mfgCode, 3 the first
  // reserved byte, 42 the baud rate, 43 the parity and 50 the poll time.
  Bytes file = AtrFileWithIds(1);
  file[0] = 7;
  file[3] = 1;
  file[42] = 4;
  file[43] = 2;
  file[50] = 12;
  // Eight bytes, which fill offsets 34 to 41 and end just before the baud rate at 42. The X after
  // the hex escape is no hex digit, so the escape ends at E9; a letter from A to F there would be
  // taken into it.
  const std::string defaultId = "PLC\xE9XYZW";
  std::copy(defaultId.begin(), defaultId.end(), file.begin() + 34);
  return file;
}

// Besides the fields, this checks the text conversion: the single byte E9 in the file must come
// out as the character U+00E9 in the JSON.
TEST(AtrCommandTest, ShowDecodesEveryFieldAsJson) {
  ScratchFolder folder;
  WriteBytes(folder.Path("file.atr"), ShownFile());
  const CommandResult run = Atr("show " + folder.Path("file.atr") + " --json");
  ASSERT_EQ(run.status, 0) << run.errors;
  Json reserved = Json::array();
  // The 29 reserved bytes start at offset 3, where ShownFile put a 1, so the first entry is 1 and
  // the rest are 0.
  for (int index = 0; index < 29; ++index) {
    reserved.push_back(index == 0 ? 1 : 0);
  }
  // Settings carry both the raw code and its meaning. Times are stored in tenths of a second, so
  // code 30 gives 3.0 and code 12 gives 1.2. The length is 29 with one ID and 38 with two in the
  // next test, so an ID record adds 9.
  const Json expected{
      {"mfgCode", 7},
      {"modelCode", 4},
      {"protocolCode", 0},
      {"reserved", reserved},
      {"length", 29},
      {"defaultId", "PLC\u00e9XYZW"},
      {"baudRate", {{"code", 4}, {"value", "19200"}}},
      {"parity", {{"code", 2}, {"value", "Even"}}},
      {"dataBits", {{"code", 1}, {"value", "8"}}},
      {"stopBits", {{"code", 0}, {"value", "One"}}},
      {"lineType", {{"code", 0}, {"value", "RS-232"}}},
      {"rtsControl", {{"code", 0}, {"value", "None"}}},
      {"ctsRequired", {{"code", 0}, {"value", "Not required"}}},
      {"timeout", {{"code", 30}, {"value", 3.0}}},
      {"pollTime", {{"code", 12}, {"value", 1.2}}},
      {"idCount", 1},
      {"ids", Json::array({{{"slot", 1}, {"text", "IDA"}}})},
  };
  EXPECT_EQ(Json::parse(run.output), expected);
}

// The whole text is compared, so a new field, another label width or another order must be changed
// here too. An empty default ID is still shown, as a pair of quotes.
TEST(AtrCommandTest, ShowPrintsEveryFieldReadably) {
  ScratchFolder folder;
  WriteBytes(folder.Path("file.atr"), AtrFileWithIds(2));
  const CommandResult run = Atr("show " + folder.Path("file.atr"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "mfgCode       2\n"
            "modelCode     4\n"
            "protocolCode  0\n"
            "reserved      0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
            "length        38\n"
            "default ID    \"\"\n"
            "baud rate     9600 (code 3)\n"
            "parity        None (0)\n"
            "data bits     8 (1)\n"
            "stop bits     One (0)\n"
            "line type     RS-232 (0)\n"
            "RTS control   None (0)\n"
            "CTS           Not required (0)\n"
            "timeout       3.0 s (30 tenths)\n"
            "poll time     0.0 s (0 tenths)\n"
            "ID records    2\n"
            "ID 1          \"IDA\"\n"
            "ID 2          \"IDB\"\n");
}

// Two different refusals: a path that cannot be read, and a file that can be read but is cut
// short.
TEST(AtrCommandTest, ShowRefusesWhatItCannotDecode) {
  ScratchFolder folder;
  const std::string missing = folder.Path("missing.atr");
  const CommandResult unread = Atr("show " + missing);
  EXPECT_EQ(unread.status, 1);
  EXPECT_EQ(unread.errors, "plchost: cannot read " + missing + "\n");

  const std::string shortFile = folder.Path("short.atr");
  Bytes file = AtrFileWithIds(2);
  // One byte less than a full file with two IDs is enough for a refusal. The output must then be
  // empty, so that no half-decoded JSON reaches a reader.
  file.pop_back();
  WriteBytes(shortFile, file);
  const CommandResult incomplete = Atr("show " + shortFile + " --json");
  EXPECT_EQ(incomplete.status, 1);
  EXPECT_EQ(incomplete.output, "");
  EXPECT_EQ(incomplete.errors, "plchost: " + shortFile + " is not a complete attributes file\n");
}

TEST(AtrCommandTest, UsageAndLoadErrorsExitWithTwo) {
  // In turn: no action, two actions without their path, an unknown option, and an unknown action.
  for (const char* arguments : {"", "show", "create", "check --bogus x", "frob x"}) {
    EXPECT_EQ(Atr(arguments).status, 2) << arguments;
  }
  // The module path does not exist, so loading fails before the action can give a result, and the
  // output stays empty.
  for (const char* action : {"create", "check"}) {
    const CommandResult run =
        RunCommand(PlchostPath() + " --module /nonexistent/libgesnpx.so atr " + action + " x.atr");
    EXPECT_EQ(run.status, 2) << action;
    EXPECT_EQ(run.output, "");
  }
}

// A path given to create, and the reason expected after the "plchost: atr create: " prefix on
// standard error.
struct CreateFailure {
  std::string path;
  std::string reason;
};

// The false result stays on standard output and the host's reason goes to standard error, so a
// script that reads only the output sees the same text for each of these failures.
TEST(AtrCommandTest, ACreateThatFailsSaysWhatTheHostCanTellAndKeepsTheFalse) {
  ScratchFolder folder;
  const std::string notAFolder = folder.Path("plain");
  WriteBytes(notAFolder, {1, 2, 3});
  const CreateFailure cases[] = {
      {folder.Path("missing/x.atr"), "the folder " + folder.Path("missing") + " does not exist"},
      {folder.Root().string(), folder.Root().string() + " is a folder"},
      {notAFolder + "/x.atr", notAFolder + " is not a folder"},
      {"/dev/null", "/dev/null is not a regular file"},
  };
  for (const CreateFailure& test : cases) {
    SCOPED_TRACE(test.path);
    const CommandResult run = Atr("create '" + test.path + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "result        false\n");
    EXPECT_EQ(run.errors, "plchost: atr create: " + test.reason + "\n");
  }
  // The plain file is still the one entry: the missing folder was not made on the way, and no
  // partly written file stayed behind.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain"});
  EXPECT_EQ(ReadBytes(notAFolder), (Bytes{1, 2, 3}));
  // The empty path gets a reason on standard error too, besides the message on standard output
  // that CreateReportsTheMessagesItShowed checks.
  EXPECT_EQ(Atr("create ''").errors, "plchost: atr create: the path is empty\n");
}

TEST(AtrCommandTest, ACreateThatIsNotAllowedSaysPermissionDenied) {
  // The optional lets the folder be made inside the unprivileged scope and still outlive it. Root
  // is not held back by permission bits, so a test run as root must also start plchost as user
  // 65534; otherwise the prefix is empty and the current user will do.
  std::optional<ScratchFolder> folder;
  {
    const UnprivilegedScope user;
    folder.emplace();
  }
  const std::string kept = folder->Path("kept.atr");
  WriteBytes(kept, DefaultAtrFile());
  std::filesystem::permissions(folder->Root(), std::filesystem::perms::owner_all);
  // The shell would give plchost back the real user's ids, so the user is set for it.
  const std::string user =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // First refusal: the folder can still be written, but the file is read-only, so the error names
  // the file.
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
  const CommandResult file = RunCommand(user + PlchostPath() + " atr create " + kept);
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.errors,
            "plchost: atr create: permission denied: " + kept + " cannot be written\n");
  // Second refusal: the folder can be listed and entered but takes no new entry, so the error for
  // a path that is not there yet names the folder.
  std::filesystem::permissions(
      folder->Root(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const CommandResult made =
      RunCommand(user + PlchostPath() + " atr create " + folder->Path("new.atr"));
  EXPECT_EQ(made.status, 1);
  EXPECT_EQ(made.errors, "plchost: atr create: permission denied: no new file can be made in " +
                             folder->Root().string() + "\n");
  // A plain user cannot delete entries from a folder without write permission, so it is given back
  // before the scratch folder goes.
  std::filesystem::permissions(folder->Root(), std::filesystem::perms::owner_all);
}

TEST(AtrCommandTest, ACreateThroughAnotherUsersLinkInAStickyFolderIsDenied) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "another user's link is made by root";
  }
  ScratchFolder folder;
  // User 65534 must be able to pass through this folder to reach the sticky one inside it, where
  // it makes the links.
  std::filesystem::permissions(folder.Root(), std::filesystem::perms(0755));
  const std::string secret = folder.Path("s.txt");
  WriteBytes(secret, Bytes{'S', 'E', 'C', 'R', 'E', 'T', '\n'});
  std::filesystem::permissions(secret, std::filesystem::perms(0600));
  const std::string sticky = folder.Path("sticky");
  std::filesystem::create_directory(sticky);
  // Writable by everyone, so the other user can put links there, and with the sticky bit set,
  // which is the condition the refusal depends on.
  std::filesystem::permissions(sticky, std::filesystem::perms(01777));
  const std::string link = sticky + "/v.atr";
  // The target of this link does not exist. A create that followed it would make made.atr, while
  // one that followed the first link would overwrite s.txt.
  const std::string dangling = sticky + "/d.atr";
  const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // Asserted, because without the links the loop below would test ordinary new files in the sticky
  // folder.
  ASSERT_EQ(RunCommand(nobody + "ln -s " + secret + " " + link).status, 0);
  ASSERT_EQ(RunCommand(nobody + "ln -s " + folder.Path("made.atr") + " " + dangling).status, 0);
  for (const std::string& path : {link, dangling}) {
    const CommandResult run = Atr("create " + path);
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_EQ(run.output, "result        false\n");
    EXPECT_EQ(run.errors, "plchost: atr create: permission denied: " + path +
                              " is another user's link in a sticky folder\n");
  }
  EXPECT_EQ(ReadBytes(secret), (Bytes{'S', 'E', 'C', 'R', 'E', 'T', '\n'}));
  // No made.atr here shows that the dangling link was not followed.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"s.txt", "sticky"}));
}

// What plchost says of a file that the holder keeps locked: the process where the system names
// it (fcntl for a process's record lock, /proc/locks for a flock; nothing names the holder of an
// open file's record lock).
std::string HeldBy(const LockHolder& holder, LockKind kind) {
  return kind == LockKind::kOfdWrite ? "another program"
                                     : "process " + std::to_string(holder.Process());
}

// The sentence shared by the create, show and settings expectations; callers add their own prefix
// and, for settings, the waiting time. With process 4711 it ends in ": process 4711 holds a lock
// on it"; for an open file's record lock it ends in ", which holds a lock on it".
std::string InUseLine(const std::string& path, const LockHolder& holder, LockKind kind) {
  return path + " is in use by another program" +
         (kind == LockKind::kOfdWrite
              ? std::string(", which holds a lock on it")
              : ": process " + std::to_string(holder.Process()) + " holds a lock on it");
}

TEST(AtrCommandTest, AFileThatAnotherProgramKeepsLockedIsSaidToBeInUseAndKept) {
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  const Bytes mine = AtrFileWithIds(1);
  WriteBytes(path, mine);
  // The holder lives in the loop body, so one kind of lock is gone before the next is taken.
  for (const LockKind kind :
       {LockKind::kFlockExclusive, LockKind::kPosixWrite, LockKind::kOfdWrite}) {
    SCOPED_TRACE(LockKindName(kind));
    const LockHolder other(path, kind);
    // Without the lock the create below would succeed and replace the file, and the later rounds
    // would start from the wrong bytes.
    ASSERT_TRUE(other.Held());
    const std::string holder = HeldBy(other, kind);
    // Whether the file exists can be told without reading it, but a match cannot, so it is
    // reported as unknown with status 3 rather than as false with status 1.
    const CommandResult check = Atr("check " + path);
    EXPECT_EQ(check.status, 3) << check.errors;
    EXPECT_EQ(check.output, "exists        true\nmatches       unknown\nin use        locked by " +
                                holder + "\n");
    const CommandResult create = Atr("create " + path);
    EXPECT_EQ(create.status, 3);
    EXPECT_EQ(create.output, "result        false\n");
    EXPECT_EQ(create.errors, "plchost: atr create: " + InUseLine(path, other, kind) + "\n");
    const CommandResult show = Atr("show " + path);
    EXPECT_EQ(show.status, 3);
    EXPECT_EQ(show.output, "");
    EXPECT_EQ(show.errors, "plchost: atr show: " + InUseLine(path, other, kind) + "\n");
  }
  const LockHolder other(path, LockKind::kFlockExclusive);
  ASSERT_TRUE(other.Held());
  // In JSON the unknown match is null and the holder is a number. The option stands before the
  // path here and after it in other tests; both orders must work.
  const CommandResult json = Atr("check --json " + path);
  EXPECT_EQ(json.status, 3);
  EXPECT_EQ(
      Json::parse(json.output),
      (Json{{"exists", true}, {"matches", nullptr}, {"inUse", {{"holder", other.Process()}}}}));
  EXPECT_EQ(ReadBytes(path), mine);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"f.atr"});
}

TEST(AtrCommandTest, ASharedLockKeepsASaveOutButNoRead) {
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  const Bytes mine = AtrFileWithIds(1);
  WriteBytes(path, mine);
  const LockHolder other(path, LockKind::kFlockShared);
  ASSERT_TRUE(other.Held());
  // The read goes on beside the shared lock. The file has an ID and so is not the default file,
  // yet it matches: the check is not a comparison with the default bytes.
  const CommandResult check = Atr("check " + path);
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.output, "exists        true\nmatches       true\n");
  const CommandResult create = Atr("create " + path);
  EXPECT_EQ(create.status, 3);
  EXPECT_EQ(create.errors,
            "plchost: atr create: " + InUseLine(path, other, LockKind::kFlockShared) + "\n");
  // A scripted run's hold keeps out a reader's lock as a save does: no dialog opens.
  const CommandResult set = RunCommand(PlchostPath() + " settings " + path + " --set parity=odd");
  EXPECT_EQ(set.status, 3);
  EXPECT_EQ(set.output, "");
  EXPECT_EQ(set.errors, "plchost: " + InUseLine(path, other, LockKind::kFlockShared) +
                            " (for 3 s); no dialog opened, nothing saved\n");
  EXPECT_EQ(ReadBytes(path), mine);
}

TEST(AtrCommandTest, SettingsOnAFileInUseSayItOpenNothingAndSaveNothing) {
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  const Bytes mine = AtrFileWithIds(1);
  for (const LockKind kind : {LockKind::kFlockExclusive, LockKind::kOfdWrite}) {
    // The leading space makes the option an argument of its own after the path. With two kinds of
    // lock there are four runs, and each reports a wait of 3 s.
    for (const std::string launch : {"", " --tolv"}) {
      SCOPED_TRACE(std::string(LockKindName(kind)) + launch);
      // Written anew before the lock is taken, so each round starts from the same bytes whatever
      // the last one did.
      WriteBytes(path, mine);
      const LockHolder other(path, kind);
      ASSERT_TRUE(other.Held());
      const CommandResult set =
          RunCommand(PlchostPath() + " settings " + path + launch + " --set parity=odd");
      // The run's hold on the file waited for the lock, so the launch never ran.
      EXPECT_EQ(set.status, 3);
      EXPECT_EQ(set.output, "");
      EXPECT_EQ(set.errors, "plchost: " + InUseLine(path, other, kind) +
                                " (for 3 s); no dialog opened, nothing saved\n");
      EXPECT_EQ(ReadBytes(path), mine);
    }
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"f.atr"});
}

// The lock goes as soon as plchost says anything: before, a dialog that had shown the initial
// values for the file it could not read saved them over it.
TEST(AtrCommandTest, SettingsSaveNothingOverAFileInUseWhoseLockGoesLater) {
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  const Bytes mine = AtrFileWithIds(1);
  WriteBytes(path, mine);
  // Not const, unlike the other holders, because the lock is released in the middle of the test.
  LockHolder other(path, LockKind::kFlockExclusive);
  ASSERT_TRUE(other.Held());
  RunningProgram set({PlchostPath(), "settings", path, "--json", "--set", "parity=odd"}, {});
  // Waits for plchost's first event, so the lock lasts through its whole wait and goes while the
  // program may still be running.
  ASSERT_TRUE(set.WaitForLines("\"event\""));
  // Composed before the release, so the text does not depend on what the holder reports
  // afterwards.
  const std::string inUse = InUseLine(path, other, LockKind::kFlockExclusive);
  other.Release();
  const RunningProgram::Ended ended = set.Finish();
  EXPECT_NE(ended.status, 0);
  // Reading the front of an empty list would be undefined, so the test stops here if nothing was
  // printed.
  ASSERT_FALSE(ended.lines.empty());
  // The summary must be the very first event: a dialog event before it would mean that a dialog
  // had opened after all.
  EXPECT_EQ(Json::parse(ended.lines.front()),
            (Json{{"event", "summary"},
                  {"changed", Json::array()},
                  {"saved", nullptr},
                  {"why", inUse + " (for 3 s); no dialog opened, nothing saved"},
                  {"defaultsWritten", false}}));
  EXPECT_EQ(ReadBytes(path), mine);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"f.atr"});
}

// The largest resident size, in KiB, that a run of plchost with arguments reached (the
// kernel's account of the child, from wait4); nothing when it did not exit with 0.
std::optional<long> PeakResidentKib(std::vector<std::string> arguments) {
  // A local copy, because execv takes pointers to writable characters. It and the arguments, taken
  // by value, own the text that argv points into, so both must live until the exec.
  std::string program = PlchostPath();
  std::vector<char*> argv{program.data()};
  // By reference on purpose: pointers into a loop copy would dangle after each turn.
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  // The child drops its output, since only its exit status and memory count. If the exec fails,
  // _exit leaves with 127 without running the test program's exit handlers, and the parent returns
  // nothing for it.
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // The failed fork is tested first, because wait4 with -1 would wait for whichever child ends
  // next. The usage is that of this one child, where getrusage would give the largest of those
  // waited for so far.
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  // Linux counts this field in KiB, the unit of kFewMegabytesKib.
  return usage.ru_maxrss;
}

TEST(AtrCommandTest, ACreateInPlaceOverAHugeFileTakesLittleMemory) {
  ScratchFolder folder;
  const std::string big = folder.Path("big.atr");
  WriteBytes(big, Bytes(100, 'o'));
  // Grows the 100 bytes to 1 GiB, which is 1048576 KiB against a limit of 131072.
  std::filesystem::resize_file(big, std::uintmax_t{1} << 30);  // sparse: no room on the disk
  // A second name for the same file. If create put a new file in place of big.atr, twin.atr would
  // keep the old bytes; finding the default file under it proves that the write was in place and
  // cut off the old length.
  std::filesystem::create_hard_link(big, folder.Path("twin.atr"));
  const std::optional<long> peak = PeakResidentKib({"atr", "create", big});
  ASSERT_TRUE(peak.has_value()) << "the create failed";
  EXPECT_LT(*peak, kFewMegabytesKib) << "KiB at the most";
  EXPECT_EQ(ReadBytes(folder.Path("twin.atr")), DefaultAtrFile());
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"big.atr", "twin.atr"}));
}

// One byte to change in a default file, the full line show must then print, and the JSON key of
// the same field.
struct OddCode {
  std::size_t offset;
  std::uint8_t code;
  const char* line;
  const char* key;
};

TEST(AtrCommandTest, ShowSaysSoOfACodeOutsideTheChoices) {
  // Codes just past a list and far past it. The timeout is the contrast: it has no list of
  // choices, so even 255 is a plain value, 255 / 10 = 25.5 s.
  const OddCode cases[] = {
      {42, 12, "baud rate     code 12, no rate of this driver", "baudRate"},
      {42, 5, "baud rate     code 5, no rate of this driver", "baudRate"},
      {43, 3, "parity        code 3, no parity of this driver", "parity"},
      {44, 2, "data bits     code 2, no number of data bits of this driver", "dataBits"},
      {45, 255, "stop bits     code 255, no number of stop bits of this driver", "stopBits"},
      {46, 3, "line type     code 3, no line type of this driver", "lineType"},
      {47, 9, "RTS control   code 9, no RTS control of this driver", "rtsControl"},
      {48, 2, "CTS           code 2, no CTS setting of this driver", "ctsRequired"},
      {49, 255, "timeout       25.5 s (255 tenths)", "timeout"},
  };
  ScratchFolder folder;
  const std::string path = folder.Path("odd.atr");
  for (const OddCode& test : cases) {
    SCOPED_TRACE(test.line);
    // A fresh default file each time, so exactly one byte is odd and the other fields still
    // decode.
    Bytes file = DefaultAtrFile();
    file[test.offset] = test.code;
    WriteBytes(path, file);
    const CommandResult readable = Atr("show " + path);
    EXPECT_EQ(readable.status, 0) << readable.errors;
    // The line ends on both sides make this match a whole line and not a part of one. That works
    // because none of these fields is on the first line.
    EXPECT_NE(readable.output.find("\n" + std::string(test.line) + "\n"), std::string::npos)
        << readable.output;
    const Json json = Json::parse(Atr("show --json " + path).output);
    EXPECT_EQ(json[test.key]["code"], test.code);
    // A code outside the choices keeps its number but has null as its value; the timeout still has
    // a number there.
    if (std::string(test.key) != "timeout") {
      EXPECT_EQ(json[test.key]["value"], nullptr);
    }
  }
}

// The names show reads the codes by are those of the dialog's lists, for every entry.
TEST(AtrCommandTest, ShowNamesEachSettingAsTheDialogsListShowsIt) {
  // The dialog's control for each list and the key under which show reports the same setting.
  const std::pair<const char*, const char*> lists[] = {
      {"7000", "baudRate"}, {"7002", "parity"}, {"7001", "stopBits"}};
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  for (const auto& [control, key] : lists) {
    // No end is given, because the number of entries is known only from the dialog's own report;
    // the check at the bottom leaves after the last one.
    for (std::size_t position = 0;; ++position) {
      SCOPED_TRACE(std::string(control) + " entry " + std::to_string(position));
      // Selects one entry and clicks 7014, after which show must find the choice in the file. The
      // first run starts without a file, and later runs go on with the one left by the run before.
      const CommandResult run =
          RunCommand(PlchostPath() + " settings " + path + " --json --do select:" + control + ":" +
                     std::to_string(position) + " --do click:7014");
      ASSERT_EQ(run.status, 0) << run.errors;
      Json state;
      std::istringstream events(run.output);
      // One JSON event per line; the loop ends once the first state event has been found.
      for (std::string event; std::getline(events, event) && state.is_null();) {
        const Json parsed = Json::parse(event);
        state = parsed["event"] == "state" ? parsed : state;
      }
      const Json& items = state["controls"][control]["items"];
      // Without a state event the lookup yields null, which counts as empty and fails here. An
      // empty list must not go on either, since position + 1 would never equal 0 and the loop
      // would not end.
      ASSERT_FALSE(items.empty());
      const Json shown = Json::parse(Atr("show --json " + path).output);
      EXPECT_EQ(shown[key]["value"], items[position]);
      // Tested after the comparison, so the last entry is checked too, and position stays inside
      // the list.
      if (position + 1 == items.size()) {
        break;
      }
    }
  }
}

}  // namespace
