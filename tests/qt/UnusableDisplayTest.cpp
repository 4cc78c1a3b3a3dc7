// plchost settings --backend qt where Qt's platform cannot start: one line that names what
// stops it and what to try, exit status 1, and the launch never begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/AtrFiles.h"
#include "support/RunCommand.h"
#include "support/RunningProgram.h"
#include "support/ScratchFolder.h"

namespace {

// Runs plchost in environments where Qt cannot start its platform and checks the status, the exact
// error text and that nothing is left behind or altered. Each environment is a parameter that
// carries the error line it must lead to, and both tests of the suite run once for each of them. A
// plain test at the end shows the counterpart: a list whose second platform works, where the same
// script is played and the file is written.
constexpr const char* kTry = "; try --backend headless, or QT_QPA_PLATFORM=offscreen\n";

// A display number that no X server of this machine answers at.
std::string FreeDisplay() {
  // Either the socket or the lock file rules a number out. With 199 taken and 200 free the answer
  // is ":200".
  int number = 199;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
         std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
    ++number;
  }
  return ":" + std::to_string(number);
}

// The name becomes part of the test's name, so it may hold only letters and digits and must be
// unique. In the environment, "DISPLAY=" stands for a variable that is set but empty, while a bare
// "DISPLAY" stands for one that is not set; the two lead to different error lines.
struct Unusable {
  std::string name;
  std::vector<std::string> environment;
  std::string line;
};

// GoogleTest finds this function through the type's namespace and shows the name instead of the
// raw bytes of the struct.
void PrintTo(const Unusable& unusable, std::ostream* out) {
  *out << unusable.name;
}

std::vector<Unusable> UnusableDisplays() {
  // One value goes into both the environment and the expected line, so they agree whichever number
  // was free.
  const std::string display = FreeDisplay();
  return {
      {"NoServerAtTheDisplay",
       {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY=" + display},
       "plchost: cannot open the X display \"" + display + "\" for the Qt dialog" + kTry},
      {"AnEmptyDisplay",
       {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY="},
       std::string("plchost: cannot open the X display \"\" for the Qt dialog") + kTry},
      {"ADisplayThatIsNoName",
       {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY=garbage"},
       std::string("plchost: cannot open the X display \"garbage\" for the Qt dialog") + kTry},
      {"APlatformQtDoesNotHave",
       {"QT_QPA_PLATFORM=nosuch"},
       std::string("plchost: Qt has no platform plugin \"nosuch\" (QT_QPA_PLATFORM) for the "
                   "dialog") +
           kTry},
      {"XWithoutADisplay",
       {"QT_QPA_PLATFORM=xcb", "DISPLAY"},
       std::string("plchost: no X display is set (DISPLAY) for the Qt dialog") + kTry},
  };
}

class UnusableDisplayTest : public testing::TestWithParam<Unusable> {
 protected:
  // plchost settings on the path with a script, where the platform cannot start.
  RunningProgram::Ended Settings(const std::string& path) {
    // A copy, since the parameter is shared and the two entries below belong to this run only.
    std::vector<std::string> environment = GetParam().environment;
    environment.push_back("XDG_RUNTIME_DIR");
    // Temporary files of the run go to a folder of their own, where a test can see by its names
    // whether anything was left.
    environment.push_back("TMPDIR=" + temporary_.Root().string());
    // The script would change the file if the dialog ever opened, so an untouched file shows that
    // the launch did not begin.
    RunningProgram run({PlchostPath(), "settings", path, "--json", "--backend", "qt", "--do",
                        "type:7006:X", "--do", "key:Enter"},
                       environment);
    return run.Finish();
  }

  const ScratchFolder folder_;
  const ScratchFolder temporary_;
};

TEST_P(UnusableDisplayTest, IsOneLineAndStatusOneAndTheFileStaysAsItWas) {
  const std::string kept = folder_.Path("kept.atr");
  WriteBytes(kept, AtrFileWithIds(3));
  const RunningProgram::Ended run = Settings(kept);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, GetParam().line);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(ReadBytes(kept), AtrFileWithIds(3));
  EXPECT_TRUE(temporary_.Names().empty()) << "no runtime folder is left";
}

TEST_P(UnusableDisplayTest, CreatesNoMissingFile) {
  const std::string missing = folder_.Path("missing.atr");
  const RunningProgram::Ended run = Settings(missing);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, GetParam().line);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(temporary_.Names().empty()) << "no runtime folder is left";
}

INSTANTIATE_TEST_SUITE_P(Displays, UnusableDisplayTest, testing::ValuesIn(UnusableDisplays()),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// A list goes on to the next platform, as Qt does: the run is played there.
TEST(UsableDisplayTest, AListOfPlatformsStartsOnTheFirstThatQtHas) {
  const ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  RunningProgram run({PlchostPath(), "settings", path, "--backend", "qt", "--do", "type:7006:X",
                      "--do", "key:Enter"},
                     {"QT_QPA_PLATFORM=nosuch;offscreen"});
  // Status 0 and the typed X as the first ID show that the script does take effect once a platform
  // starts.
  EXPECT_EQ(run.Finish().status, 0);
  EXPECT_EQ(ReadBytes(path), AtrFileWith({{1, "X"}}));
}

}  // namespace
