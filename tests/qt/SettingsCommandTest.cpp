// plchost settings on both backends: the same script of actions on the real settings dialog
// prints the same events, field for field, and leaves the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/AtrFiles.h"
#include "support/LockHolder.h"
#include "support/NonRegularFiles.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

// What stands at the path that plchost is given, before the launch.
enum class Start { NoFile, EmptyPath, Folder, File };

// One case of a comparison, read by Settings: the start state is laid down, then the actions run
// on it. The file is looked at only when start is Start::File, so a case that gives bytes has to
// give that start too.
struct Script {
  // Left implicit so that a plain brace list becomes a Script, both in the tables and in the calls
  // of Settings further down. Two strings are enough for a run on a path with nothing at it.
  Script(std::string title, std::string script, Start before = Start::NoFile, Bytes content = {})
      : name(std::move(title)),
        actions(std::move(script)),
        start(before),
        file(std::move(content)) {}

  // Becomes the last part of the test's name, so within a suite it must be unique and hold only
  // letters, digits and underscores, as GoogleTest demands.
  std::string name;
  // Goes onto a shell command line as it stands: an action with a line break, tab or other
  // character special to the shell carries its own single quotes.
  std::string actions;
  Start start;
  Bytes file;  // for Start::File
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Script's namespace.
// Without it a failure would print the object's raw bytes instead of the case's name.
void PrintTo(const Script& script, std::ostream* out) {
  *out << script.name;
}

// A hex escape takes in every hex digit after it, so a literal is broken off before text such as
// AB: unbroken, \x91AB would be read as a single, too large character. The line breaks and tabs in
// PastedLines are real characters by the time the shell sees them, kept in one argument by the
// single quotes.
const Script kScripts[] = {
    {"DefaultFileSaved", "--do dump --do click:7014"},
    {"DefaultIdChecks",
     "--do paste:7005:1ABC --do dump --do paste:7005:1234567A --do dump --do clear:7005 "
     "--do paste:7005:12345678 --do type:7005:7 --do type:7005:A1 --do key:Enter"},
    {"IdsAndLists",
     "--do type:7008:PLC3 --do type:7016:PLC9 --do select:7000:3 --do select:7002:2 "
     "--do select:7001:1 --do dump --do key:Enter"},
    {"ValidationFailures",
     "--do clear:7003 --do click:7014 --do dump --do type:7003:12a --do key:Enter "
     "--do clear:7003 --do type:7003:300 --do key:Enter --do dump --do close"},
    {"HelpTabAndEscape",
     "--do key:F1 --do click:3 --do key:Tab --do key:Tab --do dump --do key:Escape"},
    {"LimitsOfTheBoxes",
     "--do type:7006:ABCDEFGHIJ --do paste:7007:123456789 --do dump --do click:7014"},
    {"CancelAndClose", "--do type:7006:X --do click:7013"},
    {"ActionsRunOut", "--do type:7009:caf\xC3\xA9 --do select:7002:2"},
    {"ShiftTabRound",
     "--do key:Shift+Tab --do key:Shift+Tab --do dump --do key:Tab --do type:7006:AB "
     "--do key:Shift+Tab --do key:Tab --do type:7006:C --do dump --do key:Enter"},
    {"PastedLines", "--do 'paste:7006:ab\ncd' --do 'paste:7007:\t\xC2\x9F!' --do click:7014"},
    {"ControlCharactersTypeNothing",
     "--do type:7012:\xC2\x91"
     "AB --do type:7011:\xC2\xAD"
     "x --do dump --do click:7014"},
};

// The launch's own paths, each with a box before the dialog's loop or none: what is at the
// path, then Escape, and Ok after a change.
std::vector<Script> LaunchScripts() {
  Bytes seventeenIds = AtrFileWithIds(16);
  // Only this byte differs from the file for 16 ids, so the length stays that of 16 while the byte
  // says 17. The index is unchecked: the built file has to be longer than 51 bytes.
  seventeenIds[51] = 17;
  // Half-made scripts: the name is a prefix and the actions are empty until the loop below fills
  // them in. A file of no bytes is a case apart from no file at all.
  const std::vector<Script> starts{
      {"NoFile", "", Start::NoFile},
      {"EmptyPath", "", Start::EmptyPath},
      {"AFolder", "", Start::Folder},
      {"AnotherDriversFile", "", Start::File, Bytes{7, 1, 0, 9, 9, 9}},
      {"AnEmptyFile", "", Start::File, Bytes{}},
      {"OnlyTheIdentity", "", Start::File, Bytes{2, 4}},
      {"ACountOf17", "", Start::File, seventeenIds},
      {"AWholeFile", "", Start::File, AtrFileWithIds(16)},
  };
  std::vector<Script> scripts;
  for (const Script& start : starts) {
    // Every start is paired with both endings: 8 starts give 16 scripts, from NoFileEscape to
    // AWholeFileChangedThenOk.
    for (const auto& [ending, actions] :
         {std::pair{"Escape", "--do key:Escape"},
          std::pair{"ChangedThenOk", "--do type:7006:X --do dump --do click:7014"}}) {
      Script script = start;
      script.name += ending;
      script.actions = actions;
      scripts.push_back(std::move(script));
    }
  }
  const Bytes whole = AtrFileWithIds(16);
  // A whole file of N bytes gives N - 2 scripts, CutTo2 up to the one that lacks just the last
  // byte. The full length is left out because AWholeFile has it already.
  for (std::size_t size = 2; size < whole.size(); ++size) {
    scripts.push_back({"CutTo" + std::to_string(size), "--do click:7013", Start::File,
                       Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))});
  }
  return scripts;
}

// What one run leaves to compare. The bytes stay empty when no regular file stands at the path
// afterwards.
struct Outcome {
  CommandResult command;
  Bytes file;
};

// Lays down the start state in a new folder, runs plchost there, and collects the result while the
// folder still exists. A folder for each call keeps the file that one backend saves from being the
// other's starting point. Start::NoFile needs no branch: the path simply names nothing yet.
Outcome Settings(const std::string& backend, const Script& script) {
  const ScratchFolder folder;
  std::string path = folder.Path("link.atr");
  if (script.start == Start::File) {
    WriteBytes(path, script.file);
  } else if (script.start == Start::Folder) {
    std::filesystem::create_directory(path);
  } else if (script.start == Start::EmptyPath) {
    path.clear();
  }
  // The quotes round the path matter most for Start::EmptyPath: the shell then passes an empty
  // argument, where an unquoted one would vanish and the next option would take its place.
  Outcome run{RunCommand(PlchostPath() + " settings '" + path + "' --json --backend " + backend +
                         " " + script.actions),
              {}};
  // False for a missing file, a folder and the empty path alike, so none of these is read.
  if (std::filesystem::is_regular_file(path)) {
    run.file = ReadBytes(path);
  }
  // Each run has a folder of its own: the path that a summary names reads FILE.
  std::string& output = run.command.output;
  // An empty path must not enter the loop: find would match it at 0 each time, and FILE would be
  // inserted without end. For other paths each pass removes one occurrence, and FILE cannot
  // contain the path again, so the search may restart from the beginning. Only the output is
  // rewritten; the errors keep the real path.
  for (std::size_t at; !path.empty() && (at = output.find(path)) != std::string::npos;) {
    output.replace(at, path.size(), "FILE");
  }
  return run;
}

class SettingsOnBothBackendsTest : public testing::TestWithParam<Script> {};

// The headless run is the yardstick, so it has to succeed before anything is compared; otherwise
// two runs that failed alike would pass.
TEST_P(SettingsOnBothBackendsTest, TheQtDialogPrintsTheSameEventsAndWritesTheSameFile) {
  const Outcome headless = Settings("headless", GetParam());
  const Outcome qt = Settings("qt", GetParam());
  ASSERT_EQ(headless.command.status, 0) << headless.command.errors;
  EXPECT_EQ(qt.command.status, 0) << qt.command.errors;
  EXPECT_EQ(qt.command.output, headless.command.output);
  EXPECT_EQ(qt.file, headless.file);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SettingsOnBothBackendsTest, testing::ValuesIn(kScripts),
                         [](const auto& paramInfo) { return paramInfo.param.name; });
// The same test over the generated launches. The prefix keeps these apart from the table's cases,
// and ValuesIn copies the vector, so a temporary will do.
INSTANTIATE_TEST_SUITE_P(Launches, SettingsOnBothBackendsTest, testing::ValuesIn(LaunchScripts()),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// Values given by name: the same events, status, error line and file on both backends, also
// where the dialog refuses a value or the opened baud-rate list lacks one.
const Script kValueScripts[] = {
    {"EveryKindOfField",
     "--set baud=19200 --set parity=EVEN --set stop-bits=two --set timeout=50 --set poll=0 "
     "--set default-id=LINK1 --set id3=PLC3 --do dump --set id3="},
    {"RefusedOnOk", "--set id2=TWO --set timeout=0", Start::File, AtrFileWithIds(3)},
    {"RefusedWhileGiven", "--set default-id=1ABC --set poll=4", Start::File, AtrFileWithIds(3)},
    {"CutByTheBox", "--set id9=ABCDEFGHIJ", Start::File, AtrFileWithIds(3)},
    {"ARateTheListLacks", "--set baud=38400", Start::File, AtrFileWithIds(3)},
    {"ChangingNothing", "--set timeout=30 --set parity=none --set id2=X --set id2="},
};

// A fixture apart from the one above because a refusal is a valid outcome here: the statuses need
// to agree, not to be 0.
class ValuesOnBothBackendsTest : public testing::TestWithParam<Script> {};

// plchost's own lines of standard error, without what Qt's offscreen platform says of itself.
std::string PlchostLines(const std::string& errors) {
  std::string lines;
  std::size_t start = 0;
  // Takes only lines that end in a line break. For "qt: x\nplchost: bad\n" the first end is 5 and
  // the line is skipped; the second starts at 6 and ends at 18, and its 13 characters are kept,
  // line break included.
  for (std::size_t end; (end = errors.find('\n', start)) != std::string::npos; start = end + 1) {
    // 9 is the length of the prefix with its space, and has to change with it. On a shorter line
    // the compared stretch takes in the line break or stops at the end of the text, so it cannot
    // match.
    if (errors.compare(start, 9, "plchost: ") == 0) {
      lines += errors.substr(start, end + 1 - start);
    }
  }
  return lines;
}

TEST_P(ValuesOnBothBackendsTest, TheQtDialogTakesAndRefusesTheSameValues) {
  const Outcome headless = Settings("headless", GetParam());
  const Outcome qt = Settings("qt", GetParam());
  EXPECT_EQ(qt.command.status, headless.command.status);
  // Only the Qt side is filtered. The headless errors are compared whole, so any line there
  // without plchost's prefix fails the test.
  EXPECT_EQ(PlchostLines(qt.command.errors), headless.command.errors);
  EXPECT_EQ(qt.command.output, headless.command.output);
  EXPECT_EQ(qt.file, headless.file);
  // A refused run must leave the bytes it started from. The check on the headless file covers Qt
  // too, since the two files were just compared.
  if (GetParam().start == Start::File && headless.command.status != 0) {
    EXPECT_EQ(headless.file, GetParam().file) << "nothing saved";
  }
}

INSTANTIATE_TEST_SUITE_P(Values, ValuesOnBothBackendsTest, testing::ValuesIn(kValueScripts),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// A script's outcome on each backend, the file it saved or left.
struct BackendCase {
  const char* backend;
};

// For tests that hold each backend to a fixed result. Comparing the backends with each other would
// miss a mistake they share.
constexpr BackendCase kBackends[] = {{"headless"}, {"qt"}};

TEST(SettingsBoxRulesTest, APasteKeepsItsFirstLineWithoutWhatNoKeyTypes) {
  for (const BackendCase& on : kBackends) {
    SCOPED_TRACE(on.backend);
    // The first paste stops at its line break and leaves x. The second loses the tab, U+0085, 0x01
    // and 0x7F and stops at the CR LF, which leaves abc. The third begins with a line break, so
    // its first line is empty and the expected file has no third id. The literal is split after
    // \x7F because c is a hex digit.
    const Outcome run = Settings(on.backend, {"Pastes",
                                              "--do 'paste:7006:x\ny' "
                                              "--do 'paste:7007:a\tb\xC2\x85\x01\x7F"
                                              "c\r\nd' --do 'paste:7008:\rZ' --do click:7014"});
    ASSERT_EQ(run.command.status, 0) << run.command.errors;
    EXPECT_EQ(run.file, AtrFileWith({{1, "x"}, {2, "abc"}}));
  }
}

TEST(SettingsBoxRulesTest, TabAndShiftTabIntoABoxSelectItsWholeText) {
  for (const BackendCase& on : kBackends) {
    SCOPED_TRACE(on.backend);
    // Text typed after Tab or Shift+Tab has to replace what the box held: 7 takes the place of 9
    // in 7004, and 6 that of 5 in 7003. Were the text not selected, the old digit would remain
    // beside the new one and the saved bytes would not be 6 and 7.
    const Outcome run =
        Settings(on.backend, {"Tabs",
                              "--do type:7004:9 --do key:Shift+Tab --do type:7003:5 "
                              "--do key:Tab --do type:7004:7 --do key:Tab --do type:7005:L "
                              "--do key:Shift+Tab --do key:Shift+Tab --do type:7003:6 "
                              "--do key:Enter"});
    ASSERT_EQ(run.command.status, 0) << run.command.errors;
    // Stops the test before the unchecked indexes below could read past a short file.
    ASSERT_EQ(run.file.size(), DefaultAtrFile().size());
    EXPECT_EQ(run.file[kTimeoutAt], 6);
    EXPECT_EQ(run.file[kPollAt], 7);
  }
}

TEST(SettingsOnAFileInUseTest, AScriptedQtRunSaysSoOpensNothingAndSavesNothing) {
  const ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const Bytes mine = AtrFileWithIds(3);
  WriteBytes(path, mine);
  const LockHolder other(path, LockKind::kFlockExclusive);
  // Without the lock the run would have nothing to refuse, and the checks below would say nothing
  // about a file in use.
  ASSERT_TRUE(other.Held());
  const CommandResult run =
      RunCommand(PlchostPath() + " settings " + path + " --backend qt --set parity=odd");
  // The scripted run's hold on the file found it in use: no Qt dialog was launched.
  EXPECT_EQ(run.status, 3) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(PlchostLines(run.errors),
            "plchost: " + path + " is in use by another program: process " +
                std::to_string(other.Process()) +
                " holds a lock on it (for 3 s); no dialog opened, nothing saved\n");
  EXPECT_EQ(ReadBytes(path), mine);
  // Nothing else may be left beside the file either, such as a temporary one.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"link.atr"});
}

TEST(SettingsWithoutDisplayTest, AnswersTheBoxesOffscreen) {
  const ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  WriteBytes(path, Bytes{2, 4});
  // Both runs use this one file, so the comparison relies on the first run leaving it as it was;
  // the click is the one that ends the CancelAndClose script.
  const std::string arguments = " settings " + path + " --json --do click:7013";
  const CommandResult headless = RunCommand(PlchostPath() + arguments + " --backend headless");
  // The variables are taken away from this one command only, whatever the test's own environment
  // has.
  const CommandResult qt = RunCommand("env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY " +
                                      PlchostPath() + arguments + " --backend qt");
  EXPECT_EQ(qt.status, 0) << qt.errors;
  EXPECT_EQ(qt.output, headless.output);
  // Makes sure that a box did appear; two outputs without one would be equal as well.
  EXPECT_NE(headless.output.find("Unable to open"), std::string::npos) << headless.output;
  EXPECT_NE(qt.errors.find("plchost: no display is set; the Qt dialog runs offscreen\n"),
            std::string::npos)
      << qt.errors;
}

// plchost opens its Qt dialog's library only for --backend qt: a plchost without it beside its
// libraries runs every other command and refuses that one, naming the library.
TEST(SettingsWithoutQtLibraryTest, RunsHeadlessAndRefusesTheQtBackendNamingTheLibrary) {
  const ScratchFolder folder;
  std::filesystem::create_directory(folder.Path("bin"));
  // The copy sits in a bin folder because the library is looked for in the lib folder next to it,
  // which is never made here. The driver's module is therefore given by its full path.
  const std::string plchost = folder.Path("bin/plchost");
  std::filesystem::copy_file(PlchostPath(), plchost);
  const std::string module = (std::filesystem::path(GESNPX_LIBRARY_DIR) / "libgesnpx.so").string();
  const std::string arguments = " --module " + module + " settings " + folder.Path("link.atr");

  const CommandResult headless = RunCommand(plchost + arguments + " --do key:Escape");
  EXPECT_EQ(headless.status, 0) << headless.errors;
  const CommandResult qt =
      RunCommand("QT_QPA_PLATFORM=offscreen " + plchost + arguments + " --backend qt");
  const std::string library = folder.Path("lib/libgesnpx-plchost-qt.so");
  EXPECT_EQ(qt.status, 2);
  EXPECT_EQ(qt.output, "");
  // The library's path comes twice: once from plchost, and once at the head of the dynamic
  // loader's own message.
  EXPECT_EQ(qt.errors, "plchost: cannot load the Qt backend " + library + ": " + library +
                           ": cannot open shared object file: No such file or directory\n");
}

TEST(SettingsScreenshotTest, SavesTheDialogAsItStandsAfterTheActionsBeforeIt) {
  const ScratchFolder folder;
  const std::string before = folder.Path("before.png");
  const std::string after = folder.Path("after.png");
  // Screenshots take their turn among the actions, so the typing falls between the two pictures.
  // No action closes the dialog: the run ends with its script.
  const CommandResult run = RunCommand(PlchostPath() + " settings " + folder.Path("link.atr") +
                                       " --backend qt --screenshot " + before +
                                       " --do type:7006:PLC1 --screenshot " + after);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Bytes first = ReadBytes(before);
  const Bytes second = ReadBytes(after);
  const Bytes png{0x89, 'P', 'N', 'G'};
  // The size checks come first because std::equal reads four bytes of each file without checking
  // that they are there.
  ASSERT_GE(first.size(), png.size());
  ASSERT_GE(second.size(), png.size());
  EXPECT_TRUE(std::equal(png.begin(), png.end(), first.begin()));
  EXPECT_TRUE(std::equal(png.begin(), png.end(), second.begin()));
  EXPECT_NE(first, second) << "the typed text shows in the second picture only";
}

class ScreenshotOverNonRegularFileTest : public testing::TestWithParam<NonRegularKind> {};

TEST_P(ScreenshotOverNonRegularFileTest, IsAUsageErrorBeforeTheDialogOpens) {
  const ScratchFolder folder;
  NonRegularFile target(GetParam(), folder, Bytes{'k', 'e', 'p', 't'});
  const std::string settings = folder.Path("link.atr");
  const CommandResult run =
      RunCommand(PlchostPath() + " settings " + settings +
                 " --backend qt --do key:Escape --screenshot " + target.Path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "plchost: --screenshot '" + target.Path() + "': not a regular file\n");
  EXPECT_EQ(run.output, "");
  // A launch that ends with Escape does create this file, as the test with the missing folder
  // shows, so its absence proves that the refusal came earlier.
  EXPECT_FALSE(std::filesystem::exists(settings)) << "the launch did not begin";
  // Opening the pipe and reading from it would use up the waiting bytes, so they must all still be
  // there.
  if (GetParam() == NonRegularKind::kFifoWithWriter) {
    EXPECT_EQ(target.Unread(), (Bytes{'k', 'e', 'p', 't'}));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenshotOverNonRegularFileTest,
                         testing::ValuesIn(kNonRegularKinds),
                         [](const auto& paramInfo) { return NonRegularKindName(paramInfo.param); });

TEST(SettingsScreenshotTest, ASymbolicLinkIsWrittenThroughAndStays) {
  const ScratchFolder folder;
  const std::string picture = folder.Path("picture.png");
  const std::string link = folder.Path("link.png");
  WriteBytes(picture, Bytes{'o', 'l', 'd'});
  std::filesystem::create_symlink(picture, link);
  const CommandResult run = RunCommand(PlchostPath() + " settings " + folder.Path("link.atr") +
                                       " --backend qt --do key:Escape --screenshot " + link);
  ASSERT_EQ(run.status, 0) << run.errors;
  // A save that renamed a new file onto the link's path would put a regular file in its place. The
  // picture is then read by its own path, to show that the bytes reached the target.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const Bytes saved = ReadBytes(picture);
  ASSERT_GE(saved.size(), 4u);
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
}

TEST(SettingsScreenshotTest, AFolderThatIsNotThereLeavesNothingAndFails) {
  const ScratchFolder folder;
  const std::string picture = folder.Path("missing/picture.png");
  const CommandResult run = RunCommand(PlchostPath() + " settings " + folder.Path("link.atr") +
                                       " --backend qt --do key:Escape --screenshot " + picture);
  // 1 and not the 2 of a usage error: the missing folder comes to light only when the picture is
  // written, after the dialog has run, which is why link.atr exists.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("plchost: cannot write the screenshot " + picture + "\n"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.atr"}));
}

// The width and height in a PNG file's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const Bytes& png) {
  // PNG stores its numbers with the highest byte first: 0, 0, 2, 88 give 512 + 88 = 600. Each byte
  // is widened before the shift, as a byte of 128 or more shifted by 24 would overflow an int.
  // at() throws on a file that is too short.
  const auto word = [&](std::size_t at) {
    return std::uint32_t{png.at(at)} << 24 | std::uint32_t{png.at(at + 1)} << 16 |
           std::uint32_t{png.at(at + 2)} << 8 | std::uint32_t{png.at(at + 3)};
  };
  // The 8 bytes of the signature and the 8 of the first chunk's length and type come before the
  // width; the height follows it.
  return {word(16), word(20)};
}

TEST(SettingsScreenshotTest, IsTakenAtTheDevicesResolution) {
  const ScratchFolder folder;
  const auto picture = [&](const std::string& scale) {
    const std::string path = folder.Path("scale" + scale + ".png");
    const CommandResult run =
        // On a screen with room for the dialog at its full size at every scale.
        RunCommand("QT_QPA_PLATFORM=offscreen:configfile=" GESNPX_LARGE_SCREEN " QT_SCALE_FACTOR=" +
                   scale + " " + PlchostPath() + " settings " + folder.Path("link.atr") +
                   " --backend qt --do key:Escape --screenshot " + path);
    // Not an ASSERT, which returns without a value and so cannot stand in a lambda that returns
    // the size.
    EXPECT_EQ(run.status, 0) << run.errors;
    return PngSize(ReadBytes(path));
  };
  const auto [width, height] = picture("1");
  // With a width of 0 every scaled width would be expected to be 0 as well.
  ASSERT_GT(width, 0u);
  for (const auto& [scale, factor] : {std::pair{"1.25", 1.25}, {"1.5", 1.5}, {"2", 2.0}}) {
    const auto [scaledWidth, scaledHeight] = picture(scale);
    // One pixel of leeway for rounding: a width of 501 at 1.25 is expected at 626.25, so 626 and
    // 627 both pass.
    EXPECT_NEAR(scaledWidth, width * factor, 1.0) << scale;
    EXPECT_NEAR(scaledHeight, height * factor, 1.0) << scale;
  }
}

TEST(SettingsScreenshotTest, NeedsTheQtBackend) {
  const ScratchFolder folder;
  const CommandResult run = RunCommand(PlchostPath() + " settings " + folder.Path("link.atr") +
                                       " --screenshot " + folder.Path("x.png"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("--backend qt"), std::string::npos) << run.errors;
}

TEST(SettingsQtRuntimeTest, ARunWithoutARuntimeFolderGetsAPrivateOneAndLeavesNothing) {
  const ScratchFolder folder;
  // Apart from the folder of the settings file, so that it starts empty and anything found in it
  // afterwards was left by the run.
  const ScratchFolder temporary;
  const CommandResult run = RunCommand(
      "env -u XDG_RUNTIME_DIR TMPDIR=" + temporary.Root().string() + " QT_QPA_PLATFORM=offscreen " +
      PlchostPath() + " settings " + folder.Path("link.atr") + " --backend qt --do key:Escape");
  EXPECT_EQ(run.status, 0);
  // Qt itself prints a warning when XDG_RUNTIME_DIR is not set, so empty errors show that the
  // folder was in place before Qt looked for it.
  EXPECT_EQ(run.errors, "") << "no word of the runtime folder";
  EXPECT_TRUE(temporary.Names().empty()) << "the private folder goes with the run";
}

}  // namespace
