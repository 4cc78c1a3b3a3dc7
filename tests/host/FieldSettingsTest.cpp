// plchost settings --set and --from: values given to the dialog's fields by name, as the user
// gives them, and the file that "Ok" leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gesnpx/settings_fields.h"
#include "support/AtrFiles.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

using Json = nlohmann::ordered_json;

// A run in a UTF-8 locale, whatever the test's own, so that the summary's arrow is "→".
CommandResult Settings(const std::string& arguments, const std::string& locale = "C.UTF-8") {
  // The shell reads this line: the assignment in front of the command holds for that one process
  // only, and LC_ALL outranks LANG and the other LC_ variables the test was started with. The
  // arguments go in unquoted, so a case whose value has quotes, brackets or control characters
  // must bring its own shell quoting.
  return RunCommand("LC_ALL=" + locale + " " + PlchostPath() + " settings " + arguments);
}

// Cuts the output at each newline and parses every piece as one JSON value. Text after the last
// newline is dropped, and a line that is not JSON, an empty one included, makes Json::parse throw,
// which fails the test.
std::vector<Json> Events(const std::string& output) {
  std::vector<Json> events;
  std::size_t start = 0;
  // For "a\nb\n" the pieces start at 0 and 2; the next search starts at 4, finds no newline and
  // ends the loop.
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    events.push_back(Json::parse(output.substr(start, end - start)));
  }
  return events;
}

// Keeps the texts of the "message" events in the order printed. The lookup on a const Json needs
// the key to exist, so every line of the output has to be an object with an "event" member.
std::vector<std::string> Messages(const std::string& jsonOutput) {
  std::vector<std::string> texts;
  for (const Json& event : Events(jsonOutput)) {
    if (event["event"] == "message") {
      texts.push_back(event["text"]);
    }
  }
  return texts;
}

TEST(FieldSettingsTest, EveryFieldByNameReachesTheFileAsTheDialogSavesIt) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  // Slots 3 and 7 start filled so that the run shows both a text replaced and, by "id7=", a text
  // emptied; slot 12 goes from empty to filled.
  WriteBytes(path, AtrFileWith({{3, "OLD3"}, {7, "OLD7"}}));
  const CommandResult run = Settings(
      path + " --set baud=19200 --set parity=even --set stop-bits=two --set timeout=50 " +
      "--set poll=0 --set default-id=LINK1 --set id3=PLC3 --set id7= --set id12=Caf\xC3\xA9");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The last character of id12 is typed as the two UTF-8 bytes C3 A9 and has to reach the file as
  // the one Latin-1 byte E9.
  Bytes expected = AtrFileWith({{3, "PLC3"}, {12, "Caf\xE9"}});
  const std::string linkOne = "LINK1";
  // Only the five bytes of the text are laid over the default ID; the bytes after them stay as
  // AtrFileWith made them.
  std::copy(linkOne.begin(), linkOne.end(), expected.begin() + kDefaultIdAt);
  // The byte is a code, neither the rate nor its place in the list: the tests here expect 0 for
  // 1200, 1 for 2400 and 4 for 19200, though the list begins at 300.
  expected[kBaudAt] = 4;
  expected[kParityAt] = 2;
  expected[kStopBitsAt] = 1;
  expected[kTimeoutAt] = 50;
  expected[kPollAt] = 0;
  EXPECT_EQ(ReadBytes(path), expected);
}

// The file's identity and its time of change, which a save through a new file or in place
// would change.
struct FileStamp {
  // A save that writes a new file and renames it over the old one gives the path another inode,
  // even if the time were carried over.
  ino_t inode;
  // Time of the last change of the contents, in nanoseconds since 1970; it catches a rewrite in
  // place, which keeps the inode.
  std::int64_t changed;
  bool operator==(const FileStamp&) const = default;
};

// A helper that returns a value cannot use ASSERT, so a failed stat is recorded by EXPECT and the
// zeroed status is returned as the stamp.
FileStamp Stamp(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // The seconds are widened to 64 bits before the multiplication; even the 1,000,000 seconds of
  // WriteOldFile make 10^15 nanoseconds, far beyond 32 bits.
  return {status.st_ino,
          std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// A file from long ago, so that a save now shows in its time of change.
void WriteOldFile(const std::string& path, const Bytes& bytes) {
  WriteBytes(path, bytes);
  // The first entry is the access time and the second the modification time, both 1,000,000
  // seconds after the start of 1970. Without this, a save right after the write could fall in the
  // same clock tick and leave the stamp equal.
  const timespec times[2] = {{1'000'000, 0}, {1'000'000, 0}};
  // A failing ASSERT leaves only this helper; the test that called it records the failure and goes
  // on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// One run on the same starting file: the arguments, in which DOCUMENT stands for the path of the
// JSON document, the change lines expected, and every byte of the file afterwards.
struct SummaryCase {
  const char* settings;
  const char* lines;  // before "saved to PATH"
  Bytes saved;
};

TEST(FieldSettingsTest, APlainRunSaysWhatChangedAndWhereItWasSaved) {
  const Bytes start = AtrFileWith({{2, "TWO"}});
  Bytes bauds = AtrFileWith({{2, "TWO"}, {3, "PLC3"}});
  bauds[kBaudAt] = 4;
  // The quotes lie in the file as they are. The backslashes in the command are for the shell, and
  // those in the expected line are added by the summary, which puts a text between single quotes.
  Bytes everyKind = AtrFileWith({{2, "TWO"}, {5, "Caf\xE9'\""}});
  everyKind[kParityAt] = 1;
  everyKind[kTimeoutAt] = 45;
  Bytes fromDocument = AtrFileWith({{4, "FOUR"}});
  fromDocument[kBaudAt] = 1;
  // In the second case baud is set to 19200 and then back to the 9600 of the file, so the summary
  // has no baud line: it compares the value at the start with the one at the end, not each step.
  const SummaryCase cases[] = {
      {"--set baud=19200 --set id3=PLC3", "baud 9600 \u2192 19200\nid3 '' \u2192 'PLC3'\n", bauds},
      // In the template's order; a field given back its value, or given it twice, is no change.
      {"--set id5=Caf\xC3\xA9\\'\\\" --set timeout=45 --set parity=ODD --set baud=19200 "
       "--set baud=9600 --set id2=TWO --set poll=0",
       "parity None \u2192 Odd\ntimeout '30' \u2192 '45'\nid5 '' \u2192 'Caf\xC3\xA9\\'\\\"'\n",
       everyKind},
      {"--from DOCUMENT", "baud 9600 \u2192 2400\nid2 'TWO' \u2192 ''\nid4 '' \u2192 'FOUR'\n",
       fromDocument},
  };
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  const std::string document = folder.Path("link.json");
  // The document lists slot 4 alone, and the expected summary also empties slot 2, which held
  // 'TWO': a list of ids speaks for the slots it leaves out too.
  const std::string text = R"({"baudRate":{"value":"2400"},"ids":[{"slot":4,"text":"FOUR"}]})";
  WriteBytes(document, Bytes(text.begin(), text.end()));
  for (const SummaryCase& test : cases) {
    SCOPED_TRACE(test.settings);
    // Each case saves to this path, so the starting bytes are put back for the next one.
    WriteBytes(path, start);
    std::string settings = test.settings;
    // The path is known only at run time, so it takes the place of the eight characters of
    // DOCUMENT; cases without the word run as written.
    if (const std::size_t at = settings.find("DOCUMENT"); at != std::string::npos) {
      settings.replace(at, 8, document);
    }
    const CommandResult run = Settings(path + " " + settings);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // The parentheses are needed: the path makes the right side a std::string first, whereas
    // test.lines plus a literal would add two pointers and not compile.
    EXPECT_EQ(run.output, test.lines + ("saved to " + path + "\n"));
    EXPECT_EQ(ReadBytes(path), test.saved);
  }
}

// The last of the three id3 values is the one already in the file, so passing through X counts as
// no change. Equal bytes alone could not tell an unsaved file from one saved with the same
// contents, hence the stamp.
TEST(FieldSettingsTest, ValuesThatChangeNothingLeaveTheFileUnsaved) {
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  const Bytes before = AtrFileWith({{3, "PLC3"}});
  for (const char* json : {"", " --json"}) {
    SCOPED_TRACE(json);
    // Written anew in each round, and the stamp is taken after the time has been set back, so the
    // comparison covers just the run that follows.
    WriteOldFile(path, before);
    const FileStamp stamp = Stamp(path);
    const CommandResult run =
        Settings(path + json + " --set baud=9600 --set id3=PLC3 --set id3=X --set id3=PLC3");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Stamp(path), stamp) << "not saved again";
    // The empty suffix is the plain run, which prints a sentence; the other suffix asks for
    // events.
    if (*json == '\0') {
      EXPECT_EQ(run.output, "no field changed; nothing saved\n");
    } else {
      const std::vector<Json> events = Events(run.output);
      // The check has to stop the test here, since with fewer than four events the unsigned index
      // below would wrap round.
      ASSERT_GE(events.size(), 4u) << run.output;
      // The dialog closes with 7013, the same result as in the run whose rate is missing from the
      // list, and three more events follow it.
      EXPECT_EQ(events[events.size() - 4], (Json{{"event", "closed"}, {"result", 7013}}));
    }
  }
}

// The file does not exist beforehand and the values given equal the defaults. The file is there
// afterwards all the same, so the message must not claim that nothing was written.
TEST(FieldSettingsTest, ValuesThatChangeNothingOnANewFileSayThatTheLaunchWroteIt) {
  ScratchFolder folder;
  const std::string path = folder.Path("new.atr");
  const CommandResult run = Settings(path + " --set timeout=30 --set parity=none");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output,
            "no field changed; the launch wrote the default settings to " + path + "\n");
  EXPECT_EQ(ReadBytes(path), DefaultAtrFile());
}

TEST(FieldSettingsTest, APlainRunThatSavesNothingShowsTheDialogsMessageAndNoChanges) {
  ScratchFolder folder;
  const std::string path = folder.Path("f.atr");
  const Bytes before = AtrFileWith({{2, "KEEP"}});
  WriteBytes(path, before);
  // The baud rate is acceptable by itself, but the refused timeout keeps it out of the file as
  // well, and no "baud 9600" line may appear: a run saves all its values or none. The dialog's
  // message goes to standard output and plchost's own line to standard error.
  const CommandResult run = Settings(path + " --set baud=19200 --set timeout=0");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "message  Enter a whole number from 1 to 255. (style 0x30, help 0)\n");
  EXPECT_EQ(run.errors, "plchost: \"Ok\" refused timeout '0'; nothing saved\n");
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(FieldSettingsTest, ListTextsMatchInEitherCaseAndTheLastValueOfAFieldHolds) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  // "ODD" and "tWo" have to find the entries Odd and Two, and of the two poll values the later
  // one, 9, is stored.
  const CommandResult run =
      Settings(path + " --set parity=ODD --set stop-bits=tWo --set baud=1200 --set poll=7 " +
               "--set poll=9");
  ASSERT_EQ(run.status, 0) << run.errors;
  Bytes expected = DefaultAtrFile();
  expected[kParityAt] = 1;
  expected[kStopBitsAt] = 1;
  expected[kBaudAt] = 0;
  expected[kPollAt] = 9;
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST(FieldSettingsTest, ABracketedValueWithCommasIsOneValueAsTyped) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  // The single quotes keep the shell from taking the brackets as a file pattern. What the box
  // receives is the five characters [A,B], neither split at the comma nor stripped of its
  // brackets.
  const CommandResult run = Settings(path + " --set 'id3=[A,B]' --set 'id4=[C]'");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "id3 '' \u2192 '[A,B]'\nid4 '' \u2192 '[C]'\nsaved to " + path + "\n");
}

// A value for LC_ALL and the arrow the summary prints under it.
struct LocaleCase {
  const char* locale;
  const char* arrow;
};

TEST(FieldSettingsTest, BothQuotesAreEscapedAlikeAndTheArrowIsAsciiWhereTheLocaleIsNotUtf8) {
  const LocaleCase cases[] = {
      {"C.UTF-8", "\u2192"},
      {"C", "->"},
      {"POSIX", "->"},
      {"xx_NONE.UTF-8", "->"},  // no such locale: the C library's own
  };
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  for (const LocaleCase& test : cases) {
    SCOPED_TRACE(test.locale);
    // Without a fresh file the second locale would find the values the first one saved, and the
    // run would report no change instead of the lines with the arrow.
    WriteBytes(path, DefaultAtrFile());
    // Each text is wrapped in the other kind of quote so that the shell passes its own quote on;
    // the summary then puts a backslash before either kind.
    const CommandResult run =
        Settings(path + " --set \"id3=A'B\" --set 'id4=a\"b' --set baud=19200", test.locale);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string arrow = test.arrow;
    EXPECT_EQ(run.output, "baud 9600 " + arrow + " 19200\nid3 '' " + arrow + " 'A\\'B'\nid4 '' " +
                              arrow + " 'a\\\"b'\nsaved to " + path + "\n");
  }
}

// One --json run and the members expected in its closing "summary" event.
struct JsonSummaryCase {
  const char* settings;
  bool fileFirst;  // the file of this driver is there before the run
  int status;
  // One object for each changed field, with its name and the texts before and after; an empty
  // array, not null, if there is none.
  Json changed;
  // Turned into the path of the file if true and into null if false, since the event tells where
  // it saved and not merely that it did.
  bool saved;
  // Null after a save, otherwise the reason as a text; for a refused value it is the line of
  // standard error without "plchost: ".
  Json why;
  // True where the launch had to create the file. It is independent of saved: with parity=none on
  // a new file the defaults are written, yet saved is null.
  bool defaultsWritten;
};

TEST(FieldSettingsTest, AJsonRunEndsWithWhatItChangedAndWhereItSavedOrWhyNot) {
  // The texts are those of the list entries, so an argument typed "odd" is reported as "Odd".
  const Json parity = {{"field", "parity"}, {"before", "None"}, {"after", "Odd"}};
  const JsonSummaryCase cases[] = {
      {"--set parity=odd --set \"id3=A'B\"", true, 0,
       Json::array({parity, {{"field", "id3"}, {"before", ""}, {"after", "A'B"}}}), true, nullptr,
       false},
      {"--set parity=odd", false, 0, Json::array({parity}), true, nullptr, true},
      {"--set parity=none", true, 0, Json::array(), false, "no field changed", false},
      {"--set parity=none", false, 0, Json::array(), false, "no field changed", true},
      {"--set timeout=0", true, 1, Json::array(), false,
       "\"Ok\" refused timeout '0'; nothing saved", false},
  };
  for (const JsonSummaryCase& test : cases) {
    SCOPED_TRACE(test.settings);
    // A folder for each round, so that a case with fileFirst false really starts without a file
    // rather than with the one an earlier case left.
    ScratchFolder folder;
    const std::string path = folder.Path("link.atr");
    if (test.fileFirst) {
      WriteBytes(path, DefaultAtrFile());
    }
    const CommandResult run = Settings(path + " --json " + test.settings);
    EXPECT_EQ(run.status, test.status) << run.errors;
    const std::vector<Json> events = Events(run.output);
    ASSERT_FALSE(events.empty());
    const Json expected = {{"event", "summary"},
                           {"changed", test.changed},
                           {"saved", test.saved ? Json(path) : Json(nullptr)},
                           {"why", test.why},
                           {"defaultsWritten", test.defaultsWritten}};
    EXPECT_EQ(events.back(), expected);
  }
}

// A run that must fail with status 1. The messages are empty where plchost itself stops the run
// and the dialog shows no message.
struct RefusedCase {
  const char* settings;
  std::vector<std::string> messages;  // the dialog's own
  const char* error;                  // plchost's line on standard error
};

TEST(FieldSettingsTest, AValueTheDialogRefusesShowsItsMessageFailsAndLeavesTheFile) {
  // Three ways to fail are covered. "Ok" refuses a number, and the error names that field even if
  // a good value was given after it; the box takes something else than was typed, as when
  // ABCDEFGHIJ is cut to eight characters, which is an error and not a shortened save; or the
  // dialog closes before "Ok" is reached.
  const RefusedCase cases[] = {
      {"--set timeout=0",
       {"Enter a whole number from 1 to 255."},
       "plchost: \"Ok\" refused timeout '0'; nothing saved\n"},
      {"--set poll=256 --set timeout=40",
       {"Enter a whole number from 0 to 255."},
       "plchost: \"Ok\" refused poll '256'; nothing saved\n"},
      {"--set timeout=12a",
       {"Enter a whole number."},
       "plchost: \"Ok\" refused timeout '12a'; nothing saved\n"},
      {"--set poll=",
       {"Enter a whole number."},
       "plchost: \"Ok\" refused poll ''; nothing saved\n"},
      {"--set default-id=1ABC --set timeout=40",
       {"First character must be an alphabet"},
       "plchost: --set 'default-id=1ABC': the box took ''; nothing saved\n"},
      {"--set id3=ABCDEFGHIJ",
       {},
       "plchost: --set 'id3=ABCDEFGHIJ': the box took 'ABCDEFGH'; nothing saved\n"},
      {"--set baud=9600 --do key:Escape",
       {},
       "plchost: the dialog closed before \"Ok\"; nothing saved\n"},
  };
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const Bytes before = AtrFileWith({{2, "KEEP"}});
  for (const RefusedCase& test : cases) {
    SCOPED_TRACE(test.settings);
    WriteBytes(path, before);
    const CommandResult run = Settings(path + " --json " + test.settings);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Messages(run.output), test.messages);
    EXPECT_EQ(run.errors, test.error);
    EXPECT_EQ(ReadBytes(path), before);
  }
}

// Arguments that are wrong by themselves and the whole text expected on standard error.
struct UsageCase {
  const char* settings;
  const char* error;
};

TEST(FieldSettingsTest, AnUnknownNameOrAnEntryNoListHasIsAUsageErrorBeforeAnythingRuns) {
  // Positions in the messages count from 1 and within the value, not the whole setting: in
  // "timeout=4" followed by a newline, the newline is character 2.
  const UsageCase cases[] = {
      {"--set baudrate=19200",
       "plchost: --set 'baudrate=19200': no field 'baudrate'; the fields are baud, parity, "
       "stop-bits, id1, id2, id3, id4, id5, id6, id7, id8, id9, id10, id11, id12, id13, id14, "
       "id15, id16, default-id, poll, timeout\n"},
      {"--set timeout", "plchost: --set 'timeout': a setting is NAME=VALUE\n"},
      {"--set parity=space",
       "plchost: --set 'parity=space': the list Parity has no entry 'space'; its entries are "
       "None, Odd, Even\n"},
      {"--set stop-bits=",
       "plchost: --set 'stop-bits=': the list Stop Bits has no entry ''; its "
       "entries are One, Two\n"},
      // A text's control characters and the bytes that are not UTF-8 keep the line one line.
      {"--set 'parity=\n1: Odd\x1b'",
       "plchost: --set 'parity=\\n1: Odd\\u001b': the list Parity has no entry '\\n1: "
       "Odd\\u001b'; its entries are None, Odd, Even\n"},
      {"--set 'parity=\xff\n'",
       "plchost: --set 'parity=\\xff\\n': the text is not UTF-8: a byte UTF-8 never uses at "
       "byte 1\n"},
      {"--set 'id1=\xE2\x82\xAC'",
       "plchost: --set 'id1=\xE2\x82\xAC': the character U+20AC has no byte in Latin-1, the "
       "character set of the attributes file\n"},
      {"--set 'id1=a\tb'",
       "plchost: --set 'id1=a\\tb': the field id1 cannot hold the control character U+0009 "
       "(character 2), which no key types\n"},
      {"--set 'timeout=4\n'",
       "plchost: --set 'timeout=4\\n': the field timeout cannot hold the control character "
       "U+000A (character 2), which no key types\n"},
      {"--set 'default-id=\xC2\x85'",
       "plchost: --set 'default-id=\xC2\x85': the field default-id cannot hold the control "
       "character U+0085 (character 1), which no key types\n"},
      // Each --set is one setting as typed, brackets and commas included.
      {"--set '[id4=X,id5=Y]'",
       "plchost: --set '[id4=X,id5=Y]': no field '[id4'; the fields are baud, parity, "
       "stop-bits, id1, id2, id3, id4, id5, id6, id7, id8, id9, id10, id11, id12, id13, id14, "
       "id15, id16, default-id, poll, timeout\n"},
      {"--set id3=X id4=Y", "plchost: The following argument was not expected: id4=Y\n"},
      {"--set 'id16=X\x7F'",
       "plchost: --set 'id16=X\x7F': the field id16 cannot hold the control character U+007F "
       "(character 2), which no key types\n"},
  };
  ScratchFolder folder;
  // Never created by the test. A launch on a missing file writes the default settings to it, so
  // its absence after the run proves that the dialog was not even started.
  const std::string path = folder.Path("none.atr");
  for (const UsageCase& test : cases) {
    SCOPED_TRACE(test.settings);
    // A valid setting comes first in each run, which shows that all settings are checked before
    // the first is carried out.
    const CommandResult run = Settings(path + " --set timeout=40 " + test.settings);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, test.error);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing ran";
  }
}

TEST(FieldSettingsTest, ARateTheOpenedListLacksIsAUsageErrorAndTheDialogIsLeftWithoutOk) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const Bytes before = AtrFileWith({{1, "ONE"}});
  WriteBytes(path, before);
  // Unlike a wrong parity, which is refused before anything runs, a missing rate comes to light
  // only after the dialog has opened, so there are events on standard output although the status
  // is 2. The timeout of 99 given before it must not reach the file.
  const CommandResult run = Settings(path + " --json --set timeout=99 --set baud=38400");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "plchost: --set 'baud=38400': the list Baud Rate has no entry '38400'; its entries "
            "are 300, 600, 1200, 2400, 4800, 9600, 19200\n");
  const std::vector<Json> events = Events(run.output);
  ASSERT_GE(events.size(), 3u);
  // Two events follow the closing here. The result 7013 goes with a file that keeps its old bytes.
  EXPECT_EQ(events[events.size() - 3], (Json{{"event", "closed"}, {"result", 7013}}));
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(FieldSettingsTest, EventsNameTheFieldOfEachControlAndTheStateListsFieldsWithLabels) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  // The dump adds a state event after parity has been set, and the default ID 9X is refused for
  // its leading digit, so one run gives an opening state, a later state and a return of the focus.
  const CommandResult run =
      Settings(path + " --json --set parity=Odd --do dump --set default-id=9X");
  const std::vector<Json> events = Events(run.output);
  ASSERT_GE(events.size(), 2u) << run.output;
  EXPECT_EQ(events[0], (Json{{"event", "focus"}, {"control", 7000}, {"field", "baud"}}));
  // A reference into the vector, valid because the vector is not changed any more; the loop below
  // uses its address to recognise the opening state.
  const Json& opening = events[1];
  EXPECT_EQ(opening["field"], "baud");
  // Equal counts, together with the lookup of each name in the loop, show that the state lists
  // these fields and no others.
  ASSERT_EQ(opening["fields"].size(), gesnpx::kSettingsFields.size());
  for (const gesnpx::SettingsField& field : gesnpx::kSettingsFields) {
    SCOPED_TRACE(field.name);
    const Json& shown = opening["fields"][std::string(field.name)];
    EXPECT_EQ(shown["control"], field.control);
    EXPECT_EQ(shown["label"], field.label);
    // JSON keys are strings, so control 7000 is found under "7000". The two views have to agree: a
    // field gives its control, and that control gives the field back.
    EXPECT_EQ(opening["controls"][std::to_string(field.control)]["field"], field.name);
  }
  EXPECT_EQ(opening["fields"]["timeout"]["value"], "30");
  EXPECT_EQ(opening["fields"]["baud"]["value"], "9600");
  // A control that belongs to no field carries null here.
  EXPECT_EQ(opening["controls"]["7014"]["field"], nullptr);
  bool focusOnTheDefaultId = false;
  for (const Json& event : events) {
    focusOnTheDefaultId |=
        event == Json{{"event", "focus"}, {"control", 7005}, {"field", "default-id"}};
    // The addresses are compared to skip the opening state, which was taken before any value was
    // set and still has the old parity.
    if (event["event"] == "state" && &event != &opening) {
      EXPECT_EQ(event["fields"]["parity"]["value"], "Odd");
      // Nothing of the refused 9X stays in the box.
      EXPECT_EQ(event["fields"]["default-id"]["value"], "");
    }
  }
  EXPECT_TRUE(focusOnTheDefaultId) << run.output;
  EXPECT_EQ(run.status, 1) << "the default ID was refused";
}

TEST(FieldSettingsTest, ReadableLinesNameTheFieldAndItsLabel) {
  ScratchFolder folder;
  const CommandResult run = Settings(folder.Path("link.atr") + " --do key:Escape");
  // With no --set the run only opens the dialog and leaves it by Escape, so these lines describe
  // the dialog as it opens.
  EXPECT_TRUE(
      run.output.starts_with("focus    7000  baud 'Baud Rate'\n"
                             "state    focus 7000  baud 'Baud Rate'\n"))
      << run.output;
  EXPECT_NE(run.output.find("\n  7003  edit  '30'  timeout 'Timeout Time ( 1-255 ) tenths of a "
                            "second.'\n"),
            std::string::npos)
      << run.output;
  // The newline straight after "button" shows that a control without a field gets neither a name
  // nor a label.
  EXPECT_NE(run.output.find("\n  7014  button\n"), std::string::npos) << run.output;
}

}  // namespace
