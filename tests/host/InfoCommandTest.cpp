/*
 * Runs plchost as a separate process and compares its exit status, standard output and standard
 * error with fixed texts. The first tests read the driver's identity through the info command, as
 * JSON and as readable lines. The others give --module a file that cannot be loaded, some of them
 * built in a scratch folder by altering a real library, and expect status 2 with one line that
 * names the path and the reason. Standard output stays empty in those runs, except that --version
 * still prints the package line. The last parameterised test repeats one such failure across the
 * commands and checks that the file they were given keeps its bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AtrFiles.h"
#include "support/LibraryImage.h"
#include "support/LoadedDriver.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

TEST(InfoCommandTest, PrintsTheIdentityAsJson) {
  const CommandResult run = RunCommand(PlchostPath() + " info --json");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto info = nlohmann::json::parse(run.output);
  EXPECT_EQ(info["Plc_Mfg_Code"], 2);
  EXPECT_EQ(info["Plc_Model_Code"], 4);
  EXPECT_EQ(info["Plc_Protocol_code"], 0);
  EXPECT_EQ(info["Plc_Name"], "GE Series 90-30 SNPX - Rev A");
  // Compared as a whole, so a missing or an additional member fails the test as well as a wrong
  // value. This Json type sorts its keys, so the order in which plchost prints them does not
  // matter.
  const nlohmann::json expectedDetails{
      {"displayName", "GE Series 90-30 SNPX - Rev A"},
      {"shortName", "GE_SNP_X"},
      {"mfgCode", 2},
      {"modelCode", 4},
      {"protocolCode", 0},
      {"mfgName", "GE"},
      {"modelName", "Series 90-30"},
      {"protocolName", "SNPX"},
      {"helpFileName", "Tavin.hlp"},
      {"number1", 196613},
      {"number2", 196608},
      {"number3", 5},
      {"number4", 4},
      {"number5", 2},
      {"number6", 2},
      {"number7", 1},
      {"flag1", 1},
      {"flag2", 0},
      {"flag3", 1},
  };
  EXPECT_EQ(info["details"], expectedDetails);
}

TEST(InfoCommandTest, PrintsEveryFieldReadably) {
  const CommandResult run = RunCommand(PlchostPath() + " --module " + kDriverPath + " info");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The newline at the end of the pattern makes sure that nothing follows the value on its line.
  EXPECT_NE(run.output.find("Plc_Name           GE Series 90-30 SNPX - Rev A\n"),
            std::string::npos);
  EXPECT_NE(run.output.find("  helpFileName  Tavin.hlp\n"), std::string::npos);
  EXPECT_NE(run.output.find("  flag3         1\n"), std::string::npos);
}

// A module path as given on the command line and the reason plchost must state, either in full or
// as the beginning of it, depending on how the test compares.
struct LoadFailure {
  std::string path;
  std::string reason;
  // googletest finds this function through the argument's type and prints the path for a
  // parameter, rather than a dump of the object's bytes.
  friend void PrintTo(const LoadFailure& failure, std::ostream* out) { *out << failure.path; }
};

class InfoLoadFailureTest : public testing::TestWithParam<LoadFailure> {};

TEST_P(InfoLoadFailureTest, NamesThePathAndTheReasonOnOneLine) {
  const CommandResult run = RunCommand(PlchostPath() + " --module " + GetParam().path + " info");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  // Searching backwards from position 0 can match only at the start of the text. The reason may
  // therefore be just a beginning, as in "not a loadable library (", whose detail is left open.
  EXPECT_EQ(run.errors.rfind(
                "plchost: cannot load module " + GetParam().path + ": " + GetParam().reason, 0),
            0u)
      << run.errors;
  // The first newline has to be the last character: in "abc\n" it is at 3, which is the size 4
  // less 1.
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line";
}

// One file for each stage at which loading can stop: it does not exist, it is no library, it is a
// library without the entry point, or its entry point refuses. The paths are joined at compile
// time, so the macros in front of a literal must be string literals too.
INSTANTIATE_TEST_SUITE_P(
    Modules, InfoLoadFailureTest,
    testing::Values(LoadFailure{"/nonexistent/libgesnpx.so", "no such file"},
                    LoadFailure{GESNPX_LIBRARY_DIR "/libgesnpx-korrin.so",
                                "not a module: no entry point DllMain"},
                    LoadFailure{GESNPX_SOURCE_DIR "/CMakeLists.txt", "not a loadable library ("},
                    LoadFailure{REFUSING_MODULE_PATH, "the module refused to attach"}));

// Run in a folder that holds a copy of another library under the module's name, a FIFO and a
// truncated copy of the module.
TEST(InfoCommandTest, LoadsExactlyTheNamedFileOrSaysWhyNot) {
  const ScratchFolder folder;
  // A bare name without a slash is one the dynamic loader would look up in its search path, where
  // the real module could turn up. The copy in this folder has no DllMain, so the reason printed
  // tells which of the two files was taken.
  std::filesystem::copy_file(GESNPX_LIBRARY_DIR "/libgesnpx-korrin.so",
                             folder.Path("libgesnpx.so"));
  // Opening a FIFO to read normally waits until someone writes, so plchost has to look at the kind
  // of file first or this run would hang.
  ASSERT_EQ(mkfifo(folder.Path("fifo.so").c_str(), 0600), 0);
  Bytes truncated = ReadBytes(kDriverPath);
  // The beginning of the file survives, so it still passes as a library whose headers describe
  // segments, but those segments now reach past its end.
  truncated.resize(4096);
  WriteBytes(folder.Path("t.so"), truncated);

  const std::array<LoadFailure, 3> failures{{
      {"libgesnpx.so", "not a module: no entry point DllMain"},
      {"./t.so", "not a loadable library (a loadable segment outside the file)"},
      {"fifo.so", "not a regular file"},
  }};
  for (const LoadFailure& failure : failures) {
    // The change of folder makes the relative names refer to the files prepared above.
    const CommandResult run = RunCommand("cd " + folder.Root().string() + " && " + PlchostPath() +
                                         " --module " + failure.path + " info");
    EXPECT_EQ(run.status, 2) << failure.path;
    EXPECT_EQ(run.output, "") << failure.path;
    EXPECT_EQ(run.errors,
              "plchost: cannot load module " + failure.path + ": " + failure.reason + "\n");
  }
}

// A copy of the module in a folder of its own, whose library path the build gave it leads
// nowhere (a path of the same length, so that the file keeps its layout): as a module copied
// out of its prefix, it finds none of the libraries beside it. plchost has the platform's
// library loaded already; the helper library is the one that is missing.
TEST(InfoCommandTest, NamesALibraryTheModuleNeedsAndCannotFind) {
  const ScratchFolder folder;
  Bytes module = ReadBytes(kDriverPath);
  const std::string built = GESNPX_LIBRARY_DIR;
  // One slash and size - 1 letters: a path of 8 characters becomes "/xxxxxxx", again 8, so no
  // offset in the file moves.
  const std::string nowhere = "/" + std::string(built.size() - 1, 'x');
  // The path is looked for as plain bytes in the whole file, and only its first occurrence is
  // overwritten.
  const auto found = std::search(module.begin(), module.end(), built.begin(), built.end());
  // Has to stop the test if the path is not found, as the copy below would then write past the end
  // of the buffer.
  ASSERT_NE(found, module.end()) << "the module's library path";
  std::copy(nowhere.begin(), nowhere.end(), found);
  const std::string copy = folder.Path("libgesnpx.so");
  WriteBytes(copy, module);

  const CommandResult run = RunCommand(PlchostPath() + " --module " + copy + " info");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "plchost: cannot load module " + copy +
                ": needs libgesnpx-korrin.so.1, which the dynamic loader cannot find\n");
}

// The dynamic section of the module lies where no loadable segment maps it: plchost says so,
// where the dynamic loader would read it from unmapped memory.
TEST(InfoCommandTest, RefusesAMalformedModuleAndLives) {
  const ScratchFolder folder;
  const std::string copy = folder.Path("malformed.so");
  WriteBytes(copy, LibraryImage().DynamicAt(kFarAway).Build());

  const CommandResult run = RunCommand(PlchostPath() + " --module " + copy + " info");
  // An ordinary exit with 2 is the point here: a process that had touched the unmapped address
  // would have been ended by a signal instead.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "plchost: cannot load module " + copy +
                            ": not a loadable library (a dynamic section outside its loadable "
                            "segments)\n");
}

TEST(InfoCommandTest, VersionNamesThePackageAndTheModule) {
  const std::string version = "plchost (gesnpx) " GESNPX_VERSION;
  const CommandResult run = RunCommand(PlchostPath() + " --version");
  EXPECT_EQ(run.status, 0);
  // The second line is the module's own name, so --version has to load the module and not just
  // print a constant of the host.
  EXPECT_EQ(run.output, version + "\nPlc_Name           GE Series 90-30 SNPX - Rev A\n");
  EXPECT_EQ(run.errors, "");

  const CommandResult help = RunCommand(PlchostPath() + " --help");
  EXPECT_EQ(help.status, 0);
  // The help opens with the same version text, without the module's line.
  EXPECT_TRUE(help.output.starts_with(version + ": load the GE SNP-X driver module"))
      << help.output;
  EXPECT_NE(help.output.find("  --version "), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("Exit status:\n"
                             "  0  every export called returned true\n"
                             "  1  an export returned false\n"
                             "  2  a bad command line or input, a module that does not load, "
                             "output not written\n"
                             "  3  the file is in use: another program keeps it locked, so "
                             "nothing was read or saved\n"),
            std::string::npos)
      << help.output;
}

TEST(InfoCommandTest, VersionWithAModuleThatDoesNotLoadStillNamesThePackage) {
  const CommandResult run = RunCommand(PlchostPath() + " --version --module /nonexistent/m.so");
  EXPECT_EQ(run.status, 2);
  // The package line is still printed, and on standard output, while the failure goes to standard
  // error and decides the status.
  EXPECT_EQ(run.output, "plchost (gesnpx) " GESNPX_VERSION "\n");
  EXPECT_EQ(run.errors, "plchost: cannot load module /nonexistent/m.so: no such file\n");
}

// The parameter is a command with its arguments, in which FILE stands for an attributes file that
// exists.
class ModuleThatDoesNotLoadTest : public testing::TestWithParam<const char*> {};

// Every command loads the module, also those that print the host's own tables or decoding;
// one that does not load fails each alike, and the file named is as it was.
TEST_P(ModuleThatDoesNotLoadTest, FailsTheCommandAndLeavesTheFile) {
  const ScratchFolder folder;
  const std::string file = folder.Path("f.atr");
  WriteBytes(file, AtrFileWithIds(2));
  std::string arguments = GetParam();
  // Replaces the four characters of FILE by the real path; commands that take no file run
  // unchanged.
  if (const std::size_t at = arguments.find("FILE"); at != std::string::npos) {
    arguments.replace(at, 4, file);
  }
  const CommandResult run =
      RunCommand(PlchostPath() + " --module /nonexistent/m.so " + arguments, "%R1\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "plchost: cannot load module /nonexistent/m.so: no such file\n");
  // This matters for "atr create" and "settings --set", whose work is to write the file: the
  // module has to be loaded before the file is touched.
  EXPECT_EQ(ReadBytes(file), AtrFileWithIds(2));
}

INSTANTIATE_TEST_SUITE_P(Commands, ModuleThatDoesNotLoadTest,
                         testing::Values("info", "types", "types --json", "validate",
                                         "rebuild 9 0 0 0 0", "atr check FILE", "atr create FILE",
                                         "atr show FILE", "atr show FILE --json",
                                         "settings FILE --set parity=odd"),
                         [](const testing::TestParamInfo<const char*>& paramInfo) {
                           // googletest accepts only letters, digits and underscores in the name
                           // of a parameter, and the names must differ: "types --json" becomes
                           // "types___json", distinct from "types".
                           std::string name;
                           for (const char* at = paramInfo.param; *at; ++at) {
                             // The cast is needed because isalnum is undefined for a negative
                             // value, which a plain char can have.
                             name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                           }
                           return name;
                         });

// Both a run without any command and one with an unknown option count as a bad command line.
TEST(InfoCommandTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(RunCommand(PlchostPath()).status, 2);
  EXPECT_EQ(RunCommand(PlchostPath() + " info --bogus").status, 2);
}

}  // namespace
