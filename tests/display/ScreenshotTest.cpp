// make screenshot's picture of the settings dialog, taken on a display of its own with a
// window manager: the same bytes every run, those of the README's picture; and the program
// that gives it that display.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

// Two steps up from plchost's own path: BUILD/bin/plchost gives BUILD, which is also the first
// argument that scripts/screenshot takes.
const std::filesystem::path kBuild =
    std::filesystem::path(PlchostPath()).parent_path().parent_path();
const std::string kWithXDisplay = (kBuild / "bin" / "with-x-display").string();

// Why no display can be had here; empty when one can.
std::string Unavailable() {
  // Status 125 is how with-x-display says that it has no display, as the cases below pin. Any
  // other status answers empty here, so the tests then run and report it themselves.
  const CommandResult tried = RunCommand(kWithXDisplay + " true");
  return tried.status == 125 ? tried.errors : std::string();
}

TEST(ScreenshotTest, MakeScreenshotTakesTheReadmePictureEveryRun) {
  if (const std::string why = Unavailable(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const Bytes readme = ReadBytes(GESNPX_SOURCE_DIR "/docs/settings-dialog.png");
  ASSERT_FALSE(readme.empty());
  const ScratchFolder folder;
  // Each run writes a file of its own name, so a run that makes no picture cannot pass on the one
  // before it. Runs that equal the README's picture also equal each other.
  for (int run = 1; run <= 3; ++run) {
    const std::string picture = folder.Path("run" + std::to_string(run) + ".png");
    const CommandResult taken =
        RunCommand(GESNPX_SOURCE_DIR "/scripts/screenshot " + kBuild.string() + " " + picture);
    ASSERT_EQ(taken.status, 0) << taken.errors;
    EXPECT_EQ(taken.output, "");
    // The comparison sits inside EXPECT_TRUE so that a difference prints the run's number, not the
    // bytes of two pictures.
    EXPECT_TRUE(ReadBytes(picture) == readme) << "run " << run << " differs from the README's";
  }
}

struct WithXDisplayCase {
  const char* name;
  std::string commandLine;  // for the shell; FOLDER stands for the test's scratch folder
  int status;
  std::string errors;
};

void PrintTo(const WithXDisplayCase& run, std::ostream* out) {
  *out << run.name;
}

class WithXDisplayTest : public testing::TestWithParam<WithXDisplayCase> {};

TEST_P(WithXDisplayTest, AnswersTheCommandsStatusOrWhyItHasNoDisplay) {
  if (const std::string why = Unavailable(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const ScratchFolder folder;
  const std::string line = GetParam().commandLine;
  const std::string expanded =
      std::regex_replace(line, std::regex("FOLDER"), folder.Root().string());
  const CommandResult ran = RunCommand(expanded);
  EXPECT_EQ(ran.status, GetParam().status);
  EXPECT_EQ(ran.errors, GetParam().errors);
}

// The single quotes leave $DISPLAY to the inner sh, so status 3 comes only when with-x-display has
// set it; an empty one would give test's own 1. PATH=FOLDER names a folder with nothing in it, so
// Xvfb cannot be found, while with-x-display still starts because its path holds a slash and the
// shell does not search for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithXDisplayTest,
    testing::Values(
        WithXDisplayCase{"CommandsStatus",
                         kWithXDisplay + R"( sh -c 'test -n "$DISPLAY" && exit 3')", 3, ""},
        WithXDisplayCase{"NoCommand", kWithXDisplay, 2,
                         "usage: with-x-display COMMAND [ARGUMENT]...\n"},
        WithXDisplayCase{"CommandNotFound", kWithXDisplay + " no-such-program", 127,
                         "with-x-display: cannot run no-such-program\n"},
        WithXDisplayCase{"NoXvfb", "PATH=FOLDER " + kWithXDisplay + " true", 125,
                         "with-x-display: no X display here: Xvfb is not installed (make deps "
                         "installs it)\n"},
        WithXDisplayCase{"NoTemporaryFolder", "TMPDIR=FOLDER/missing " + kWithXDisplay + " true",
                         125, "with-x-display: no X display here: no temporary folder\n"}),
    [](const testing::TestParamInfo<WithXDisplayCase>& run) { return run.param.name; });

}  // namespace
