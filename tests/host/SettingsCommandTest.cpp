/*
 * Runs plchost's settings command as a child process and compares its event output, error text,
 * exit status and the attributes file it leaves on disk. The --do and --set options script the
 * dialog. Most tests put a file in a scratch folder, run Settings on its path, and read the file
 * again afterwards. With --json each output line is one event, which Events parses; without it the
 * readable lines are compared as text. Expected bytes and digests come from helpers outside the
 * command, Hex and Sha256Sum among them, so plchost is not checked against itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AtrFiles.h"
#include "support/NonRegularFiles.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"
#include "support/UnprivilegedScope.h"

namespace {

using Json = nlohmann::ordered_json;

// Splits at newlines and parses each piece, so a line that is not JSON throws and fails the test.
// Empty output gives an empty vector. Because Json is ordered_json, comparing a whole event also
// compares the order of its keys.
std::vector<Json> Events(const std::string& output) {
  std::vector<Json> events;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    events.push_back(Json::parse(output.substr(start, end - start)));
  }
  // start now stands just past the last newline, so it equals the size only when no unfinished
  // line trails.
  EXPECT_EQ(start, output.size()) << "every event ends its line";
  return events;
}

// The arguments are pasted into a command line as they are, so callers must quote whatever the
// shell would split, drop or expand.
CommandResult Settings(const std::string& arguments) {
  return RunCommand(PlchostPath() + " settings " + arguments);
}

// Two lower-case digits per byte, high half first, to match the hex field of the file event: 0xE9
// gives "e9".
std::string Hex(const Bytes& bytes) {
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    constexpr const char* kDigits = "0123456789abcdef";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

// The digest as coreutils computes it.
std::string Sha256Sum(const std::string& path) {
  const CommandResult run = RunCommand("sha256sum '" + path + "'");
  EXPECT_EQ(run.status, 0) << run.errors;
  // sha256sum prints 64 hex digits, then the file name; only the digits are kept. If the command
  // failed, the check above has already marked the test, and a short output is returned as it is.
  return run.output.substr(0, 64);
}

// Four actions give eight events. Pasting 1ABC into 7005 brings the message and the focus event
// for 7005, F1 brings the help event, and click:7014 saves and closes with result 1. Typing into
// 7006 has no event of its own and shows only in the file.
TEST(SettingsCommandTest, PrintsEveryEventInTheOrderItHappens) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const CommandResult run =
      Settings(path + " --json --do paste:7005:1ABC --do type:7006:caf\xC3\xA9 --do key:F1 " +
               "--do click:7014");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Json> events = Events(run.output);
  // Fatal, because the checks below index up to events[7].
  ASSERT_EQ(events.size(), 8u) << run.output;
  EXPECT_EQ(events[0], (Json{{"event", "focus"}, {"control", 7000}, {"field", "baud"}}));
  EXPECT_EQ(events[1]["event"], "state");
  EXPECT_EQ(events[1]["focus"], 7000);
  EXPECT_EQ(events[1]["controls"]["7003"],
            (Json{{"field", "timeout"}, {"text", "30"}, {"enabled", true}, {"visible", true}}));
  EXPECT_EQ(events[1]["controls"]["7002"], (Json{{"field", "parity"},
                                                 {"items", {"None", "Odd", "Even"}},
                                                 {"selection", 0},
                                                 {"enabled", true},
                                                 {"visible", true}}));
  // A control without a field name still carries the key, with null as its value.
  EXPECT_EQ(events[1]["controls"]["7014"],
            (Json{{"field", nullptr}, {"enabled", true}, {"visible", true}}));
  EXPECT_FALSE(events[1]["controls"].contains("65535")) << "items never addressed";
  EXPECT_EQ(events[1]["controls"].size(), 27u);
  EXPECT_EQ(events[2], (Json{{"event", "message"},
                             {"text", "First character must be an alphabet"},
                             {"style", 64},
                             {"help", 0}}));
  EXPECT_EQ(events[3], (Json{{"event", "focus"}, {"control", 7005}, {"field", "default-id"}}));
  EXPECT_EQ(events[4]["event"], "help");
  EXPECT_EQ(events[4]["command"], 1);
  EXPECT_EQ(events[4]["context"], 0x30000);
  EXPECT_TRUE(events[4]["file"].get<std::string>().ends_with("/Tavin.hlp"));
  EXPECT_EQ(events[5], (Json{{"event", "closed"}, {"result", 1}}));
  EXPECT_EQ(events[6], (Json{{"event", "launch"}, {"result", true}}));
  Bytes expected = AtrFileWithIds(0);
  expected[32] = 29;
  expected[51] = 1;
  // The typed text was UTF-8, where the last letter takes the two bytes C3 A9; in the file it is
  // the single Latin-1 byte E9. The nine bytes of this record bring the file to the 61 bytes
  // expected below, so the part before it is 52 bytes long.
  const Bytes record{1, 'c', 'a', 'f', 0xE9, 0, 0, 0, 0};
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(events[7], (Json{{"event", "file"},
                             {"exists", true},
                             {"size", 61},
                             {"sha256", Sha256Sum(path)},
                             {"hex", Hex(expected)},
                             {"cut", false}}));
  EXPECT_EQ(ReadBytes(path), expected);
}

// With no closing action in the script, the dialog ends by itself with result 7013 and the file
// keeps its bytes, although 7004 was changed.
TEST(SettingsCommandTest, ActionsThatRunOutCloseTheDialogAndDumpReportsTheState) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  WriteBytes(path, DefaultAtrFile());
  const CommandResult run = Settings(path + " --json --tolv --do type:7004:5 --do dump");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Json> events = Events(run.output);
  ASSERT_EQ(events.size(), 6u);
  // events[1] is the state at opening; the dump adds a second state event at index 2. The typed 5
  // reads back there as "05".
  EXPECT_EQ(events[2]["controls"]["7004"]["text"], "05");
  EXPECT_EQ(events[2]["focus"], 7004);
  EXPECT_EQ(events[3], (Json{{"event", "closed"}, {"result", 7013}}));
  EXPECT_EQ(events[5]["hex"], Hex(DefaultAtrFile()));
}

// The quotes make the shell pass an empty argument instead of none. The save message appears once
// before the first focus line and twice after the click. The click does not close the dialog: it
// ends with 7013 when the actions run out, and the exit status is still 0.
TEST(SettingsCommandTest, TheEmptyPathAndReadableLines) {
  const CommandResult run = Settings("'' --do click:7014");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string save =
      "message  Error M03_7:  Unable to save PLC attributes file (*.atr). (style 0x30, help 0)\n";
  EXPECT_TRUE(run.output.starts_with(save +
                                     "focus    7000  baud 'Baud Rate'\nstate    focus 7000  baud "
                                     "'Baud Rate'\n  7000  list  selection 5  items '300' '600'"))
      << run.output;
  EXPECT_NE(run.output.find("\n  7005  edit  ''  default-id 'Default SNP-X ID string'\n"),
            std::string::npos);
  EXPECT_TRUE(run.output.ends_with(save + save + "closed   7013\nlaunch   true\nfile     none\n"))
      << run.output;
}

struct UsageCase {
  const char* action;
  const char* reason;
};

// The bad action comes second, after a click:7014 that would save a file if it were played. Empty
// output and no file therefore show that the whole script is checked before the dialog starts.
TEST(SettingsCommandTest, AMalformedActionIsAUsageErrorBeforeAnythingRuns) {
  // The rows cover unknown verbs, controls that do not exist or are of the wrong kind, missing or
  // surplus parts, and a character outside Latin-1. The last text is the UTF-8 for U+20AC: E2 82
  // AC carries the bits 2, 02 and 2C, which join to 20AC.
  const UsageCase cases[] = {
      {"jump:7000", "no such action 'jump'"},
      {"type:7099:x", "the dialog has no control 7099"},
      {"click:65535", "the dialog has no control 65535"},
      {"click:7005", "control 7005 is not a button"},
      {"type:7000:x", "control 7000 is not an edit box"},
      {"select:7005:1", "control 7005 is not a drop-down list"},
      {"select:7000:x", "a position is a number from 0"},
      {"select:7000", "'select' needs a position"},
      {"type:7005", "'type' needs a text"},
      {"type:abc:x", "'type' needs a control number"},
      {"clear:7005:x", "'clear' takes only a control number"},
      {"key:Space", "a key is Enter, Escape, F1, Tab or Shift+Tab"},
      {"dump:1", "'dump' takes nothing after it"},
      {"type:7006:\xE2\x82\xAC",
       "the character U+20AC has no byte in Latin-1, the character set of the attributes file"},
  };
  ScratchFolder folder;
  const std::string path = folder.Path("untouched.atr");
  for (const UsageCase& test : cases) {
    SCOPED_TRACE(test.action);
    const CommandResult run = Settings(path + " --do 'click:7014' --do '" + test.action + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    // The action is repeated in the message exactly as given, including the raw bytes of
    // well-formed UTF-8.
    EXPECT_EQ(run.errors,
              "plchost: --do '" + std::string(test.action) + "': " + test.reason + "\n");
    EXPECT_TRUE(ReadBytes(path).empty()) << "no file made";
  }
}

struct UnplayedCase {
  const char* arguments;
  const char* error;
  const char* played;  // the actions that were played before it, whose save stays; or none
};

// A --do action that the dialog cannot play, or that comes after the dialog has ended, is named
// on standard error as a usage error; the actions before it have been played, and what they
// saved stays.
TEST(SettingsCommandTest, AnActionTheDialogCannotPlayOrOutlivesIsAUsageErrorNamingIt) {
  // These actions are well formed, so they are refused only once the dialog is running. List 7002
  // holds three items at positions 0 to 2, which makes 3 the first position past its end. When
  // several actions outlive the dialog, the first is named: click:7013, not the dump after it. In
  // the last row baud was set before Escape, yet the file must still hold the defaults.
  const UnplayedCase cases[] = {
      {"--do select:7000:99", "--do 'select:7000:99': the list 7000 has no entry 99", nullptr},
      {"--do select:7002:3 --do click:7014", "--do 'select:7002:3': the list 7002 has no entry 3",
       nullptr},
      {"--do key:Escape --do dump", "--do 'dump': the dialog had closed before it", nullptr},
      {"--do paste:7005:AC --do click:7014 --do click:7013 --do dump",
       "--do 'click:7013': the dialog had closed before it", "--do paste:7005:AC --do click:7014"},
      {"--do key:Escape --set timeout=40", "--set 'timeout=40': the dialog had closed before it",
       nullptr},
      {"--set baud=9600 --do key:Escape --set poll=3",
       "--set 'poll=3': the dialog had closed before it", nullptr},
  };
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  for (const UnplayedCase& test : cases) {
    SCOPED_TRACE(test.arguments);
    Bytes expected = DefaultAtrFile();
    // Plays only the actions before the bad one, to learn what bytes they save. The ASSERT_NE
    // makes sure they change the file; otherwise the final comparison could not tell a kept save
    // from a lost one.
    if (test.played) {
      WriteBytes(path, DefaultAtrFile());
      ASSERT_EQ(Settings(path + " " + test.played).status, 0);
      expected = ReadBytes(path);
      ASSERT_NE(expected, DefaultAtrFile());
    }
    // Puts the defaults back, so that the run under test has to produce the saved bytes itself and
    // cannot inherit them from the reference run.
    WriteBytes(path, DefaultAtrFile());
    const CommandResult run = Settings(path + " " + test.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "plchost: " + std::string(test.error) + "\n");
    EXPECT_EQ(ReadBytes(path), expected);
  }
  WriteBytes(path, DefaultAtrFile());
  // The accepted side of the limit: list 7000 has position 6, while position 99 was refused above.
  const CommandResult lastEntry = Settings(path + " --do select:7000:6 --do click:7014");
  EXPECT_EQ(lastEntry.status, 0) << "the last entry is a position the list has";
  EXPECT_EQ(lastEntry.errors, "");
}

// text goes to the command as raw bytes, while shown spells malformed text with \x escapes. For
// well-formed UTF-8 the two are the same.
struct Utf8Case {
  const char* text;   // the bytes after paste:7005:
  const char* shown;  // the action as the error line names it
  const char* reason;
};

TEST(SettingsCommandTest, ATextThatIsNotUtf8IsAUsageErrorAndTheFileKeepsItsBytes) {
  // Byte positions count from 1 and name the start of the bad sequence, not the byte where it
  // breaks: E2 82 followed by A is reported at byte 1. C1 81 would decode to 0x41, which fits in
  // one byte, so it is overlong. ED A0 80 and ED BF BF are U+D800 and U+DFFF, the two ends of the
  // surrogates; F4 90 80 80 is U+110000, one past the last code point. Some literals are split
  // because a following A or C would be read as part of the \x escape.
  const Utf8Case cases[] = {
      {"AB\xC0\x80"
       "CD",
       "AB\\xc0\\x80"
       "CD",
       "the text is not UTF-8: an overlong form at byte 3"},
      {"\xC1\x81", "\\xc1\\x81", "the text is not UTF-8: an overlong form at byte 1"},
      {"A\xE0\x80\xAF", "A\\xe0\\x80\\xaf", "the text is not UTF-8: an overlong form at byte 2"},
      {"\xF0\x82\x82\xAC", "\\xf0\\x82\\x82\\xac",
       "the text is not UTF-8: an overlong form at byte 1"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", "the text is not UTF-8: a surrogate at byte 1"},
      {"\xED\xBF\xBF", "\\xed\\xbf\\xbf", "the text is not UTF-8: a surrogate at byte 1"},
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80",
       "the text is not UTF-8: a code point past U+10FFFF at byte 1"},
      {"\xF7\xBF\xBF\xBF", "\\xf7\\xbf\\xbf\\xbf",
       "the text is not UTF-8: a code point past U+10FFFF at byte 1"},
      {"AB\xC3", "AB\\xc3", "the text is not UTF-8: a sequence cut short at byte 3"},
      {"\xE2\x82"
       "A",
       "\\xe2\\x82"
       "A",
       "the text is not UTF-8: a sequence cut short at byte 1"},
      {"\xF0\x9F\x98", "\\xf0\\x9f\\x98", "the text is not UTF-8: a sequence cut short at byte 1"},
      {"A\x80", "A\\x80", "the text is not UTF-8: a continuation byte with no lead byte at byte 2"},
      {"\xFF", "\\xff", "the text is not UTF-8: a byte UTF-8 never uses at byte 1"},
      {"\xF8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80",
       "the text is not UTF-8: a byte UTF-8 never uses at byte 1"},
      // UTF-8 at the edges of the ranges refused above, but past Latin-1.
      {"\xEE\x80\x80", "\xEE\x80\x80",
       "the character U+E000 has no byte in Latin-1, the character set of the attributes file"},
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF",
       "the character U+10FFFF has no byte in Latin-1, the character set of the attributes file"},
  };
  ScratchFolder folder;
  const std::string path = folder.Path("kept.atr");
  // The file has content of its own, so that a save by the click:7014 that follows the bad text
  // would have something to overwrite.
  const Bytes before = AtrFileWithIds(3);
  WriteBytes(path, before);
  for (const Utf8Case& test : cases) {
    SCOPED_TRACE(test.shown);
    const CommandResult run =
        Settings(path + " --do 'paste:7005:" + test.text + "' --do click:7014");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "plchost: --do 'paste:7005:" + std::string(test.shown) + "': " + test.reason + "\n");
    EXPECT_EQ(ReadBytes(path), before);
  }
}

// U+00A0 and U+00FF are C2 A0 and C3 BF in UTF-8 and must arrive as the single bytes A0 and FF.
// The pasted six bytes become four.
TEST(SettingsCommandTest, TheLatin1CharactersOfUtf8ReachTheFileAsTheirBytes) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const CommandResult run =
      Settings(path + " --do 'paste:7005:A\xC2\xA0\xC3\xBF~' --do click:7014");
  ASSERT_EQ(run.status, 0) << run.errors;
  const Bytes file = ReadBytes(path);
  // Fatal, so that the slice below is not taken from a shorter file.
  ASSERT_EQ(file.size(), DefaultAtrFile().size());
  // The text of 7005 starts at offset 34, and the rest of these eight bytes is zero.
  EXPECT_EQ(Bytes(file.begin() + 34, file.begin() + 42), (Bytes{'A', 0xA0, 0xFF, '~', 0, 0, 0, 0}));
}

// A file of this driver's first bytes that the dialog does not take over, so that Cancel leaves
// it as it was: size bytes in all.
Bytes DamagedAtrFile(std::size_t size) {
  // size must be at least 2, since the first two bytes are overwritten below.
  Bytes bytes(size);
  for (std::size_t index = 0; index < size; ++index) {
    // The multiplier is odd, so 256 bytes in a row are all different, and index / 256 shifts each
    // following run by one. Index 2 gives 6 and index 258 gives 7, so a block that is repeated or
    // skipped changes the digest.
    bytes[index] = static_cast<std::uint8_t>(index * 131 + index / 256);
  }
  bytes[0] = 0x02;
  bytes[1] = 0x04;
  return bytes;
}

TEST(SettingsCommandTest, TheFileEventGivesTheSizeTheDigestAndAtMostTheFirst4KiB) {
  ScratchFolder folder;
  const std::string path = folder.Path("damaged.atr");
  // 55 and 56 lie on either side of SHA-256's padding limit: 55 bytes plus the marker byte and the
  // 8-byte length fill one 64-byte block, 56 need a second. 64 is a whole block. 4096 is shown in
  // full and 4097 is the first size that is cut.
  for (const std::size_t size : {2u, 55u, 56u, 64u, 4096u, 4097u, 100003u}) {
    SCOPED_TRACE(size);
    const Bytes content = DamagedAtrFile(size);
    WriteBytes(path, content);
    const CommandResult run = Settings(path + " --json --do key:Escape");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Must come before the event is compared: Sha256Sum reads the file after the run, so a changed
    // file would change the expected digest with it.
    ASSERT_EQ(ReadBytes(path), content) << "the file is left as it was";
    // Only the hex stops at 4096 bytes; size and digest cover the whole file.
    const Bytes head(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min<std::size_t>(size, 4096)));
    EXPECT_EQ(Events(run.output).back(), (Json{{"event", "file"},
                                               {"exists", true},
                                               {"size", size},
                                               {"sha256", Sha256Sum(path)},
                                               {"hex", Hex(head)},
                                               {"cut", size > 4096}}));
  }
}

TEST(SettingsCommandTest, TheReadableFileLineMarksAHexThatIsCut) {
  ScratchFolder folder;
  const std::string path = folder.Path("damaged.atr");
  const Bytes content = DamagedAtrFile(5000);
  WriteBytes(path, content);
  const CommandResult run = Settings(path + " --do key:Escape");
  ASSERT_EQ(run.status, 0) << run.errors;
  // Of 5000 bytes the line shows 4096, as 8192 digits, and says so at its end. The digest is still
  // that of all 5000.
  EXPECT_TRUE(run.output.ends_with("\nfile     5000 bytes  sha256 " + Sha256Sum(path) + "  " +
                                   Hex(Bytes(content.begin(), content.begin() + 4096)) +
                                   " (the first 4096 bytes)\n"))
      << run.output.substr(run.output.rfind("\nfile"));
}

TEST(SettingsCommandTest, AFileThatCannotBeReadShowsItsSizeAndNoBytes) {
  // Optional, because the folder has to be created inside the scope below, as the other user, but
  // must outlive it.
  std::optional<ScratchFolder> folder;
  std::string path;
  {
    const UnprivilegedScope user;  // the folder and the file are the unprivileged user's
    folder.emplace();
    path = folder->Path("unreadable.atr");
    WriteBytes(path, AtrFileWithIds(2));
    // Write permission alone: the owner can no longer read the file. Root could read it in spite
    // of these bits, hence the change of user for the command below.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
  }
  // The shell would give plchost back the real user's ids, so the user is set for it.
  const std::string user =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // Settings is not used here because the user prefix has to stand before the program's path.
  const CommandResult json =
      RunCommand(user + PlchostPath() + " settings " + path + " --json --do key:Escape");
  const CommandResult readable =
      RunCommand(user + PlchostPath() + " settings " + path + " --do key:Escape");
  // Asks the file system for the size, which needs no permission to read the file itself.
  const auto size = std::filesystem::file_size(path);
  ASSERT_EQ(json.status, 0) << json.errors;
  // The file exists and its size is known, but the digest is null and cut is true because none of
  // its bytes are shown.
  EXPECT_EQ(Events(json.output).back(), (Json{{"event", "file"},
                                              {"exists", true},
                                              {"size", size},
                                              {"sha256", nullptr},
                                              {"hex", ""},
                                              {"cut", true}}));
  EXPECT_TRUE(
      readable.output.ends_with("\nfile     " + std::to_string(size) + " bytes  unreadable\n"))
      << readable.output;
}

// What is at the path when the dialog has closed is opened once and asked what it is: nothing
// that is no regular file is read or waited for, whatever it is.
TEST(SettingsCommandTest, TheFileEventReadsNothingOfWhatIsNoRegularFile) {
  // Something is at the path in these cases, yet exists is false: the event reports on regular
  // files only.
  const Json none{{"event", "file"},   {"exists", false}, {"size", 0},
                  {"sha256", nullptr}, {"hex", ""},       {"cut", false}};
  const Bytes content = AtrFileWithIds(1);
  for (const NonRegularKind kind : kNonRegularKinds) {
    SCOPED_TRACE(NonRegularKindName(kind));
    ScratchFolder folder;
    NonRegularFile special(kind, folder, content);
    const CommandResult run = Settings(special.Path() + " --json --do key:Escape");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Events(run.output).back(), none);
    // The FIFO with a writer is the one kind with bytes waiting. Finding all of them still there
    // after the run shows that plchost consumed none.
    EXPECT_EQ(special.Unread(), kind == NonRegularKind::kFifoWithWriter ? content : Bytes{});
  }
  ScratchFolder folder;
  const std::string link = folder.Path("zero.atr");
  // The link leads to a device that never reaches an end, so a read up to end of file would hang
  // the test. It also checks that the target is judged, not the link.
  std::filesystem::create_symlink("/dev/zero", link);
  const CommandResult run = Settings(link + " --json --do key:Escape");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Events(run.output).back(), none);
}

// A file that holds more than its size said at the open, as one that grows while it is read:
// the kernel's status files report 0 bytes and give their lines all the same.
TEST(SettingsCommandTest, TheFileEventReadsOnlyTheSizeTheOpenReported) {
  const std::string path = "/proc/self/status";
  // Both conditions are needed for the test to mean anything: the file yields bytes, yet its
  // reported size is 0.
  ASSERT_FALSE(ReadBytes(path).empty());
  ASSERT_EQ(std::filesystem::file_size(path), 0u);
  const CommandResult run = Settings(path + " --json --do key:Escape");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The digest is that of no bytes at all, the same as for the empty message in Sha256Test. It is
  // written out because sha256sum would read the lines that plchost must leave alone.
  EXPECT_EQ(Events(run.output).back(),
            (Json{{"event", "file"},
                  {"exists", true},
                  {"size", 0},
                  {"sha256", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                  {"hex", ""},
                  {"cut", false}}));
}

}  // namespace
