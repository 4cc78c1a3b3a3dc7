// plchost settings --backend qt on a live X display where Qt has none of its platform plugins,
// their folder hidden behind an empty one in a mount namespace of the run's own, and no
// QT_QPA_PLATFORM: whatever platform Qt would pick, one line, exit status 1, and the file as it
// was.
#include <gtest/gtest.h>

#include <QLibraryInfo>
#include <optional>
#include <string>
#include <vector>

#include "support/AtrFiles.h"
#include "support/RunCommand.h"
#include "support/RunningProgram.h"
#include "support/ScratchFolder.h"
#include "xdisplay/XSession.h"

namespace {

constexpr const char* kNoXcb =
    "plchost: Qt has no platform plugin \"xcb\" (Qt's own choice, as QT_QPA_PLATFORM names "
    "none) for the dialog; try --backend headless, or QT_QPA_PLATFORM=offscreen\n";

// The command's first words: a user namespace of its own, in which it may mount; the script
// binds its first argument over its second, then runs the rest.
std::vector<std::string> Hiding(const std::string& empty, const std::string& hidden) {
  return {"/usr/bin/unshare",
          "--user",
          "--map-root-user",
          "--mount",
          "/bin/sh",
          "-c",
          R"(mount --bind "$1" "$2" && shift 2 && exec "$@")",
          "sh",
          empty,
          hidden};
}

struct Choice {
  std::string name;
  std::vector<std::string> environment;
};

void PrintTo(const Choice& choice, std::ostream* out) {
  *out << choice.name;
}

// Qt tries Wayland first where a Wayland display or session is given, then X.
const Choice kChoices[] = {
    {"X", {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}},
    {"AWaylandDisplayThenX", {"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE"}},
    {"AWaylandSessionThenX", {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE=wayland"}},
};

class MissingPlatformTest : public testing::TestWithParam<Choice> {};

TEST_P(MissingPlatformTest, IsOneLineAndStatusOneAndTheFileStaysAsItWas) {
  std::string why;
  std::optional<XSession> session = XSession::Start(why);
  if (!session) {
    GTEST_SKIP() << "no real display: " << why;
  }
  const ScratchFolder empty;
  const std::string platforms =
      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
  std::vector<std::string> probe = Hiding(empty.Root().string(), platforms);
  probe.emplace_back("/bin/true");
  if (RunningProgram::Ended hidden = RunningProgram(probe, {}).Finish(); hidden.status != 0) {
    GTEST_SKIP() << "no mount namespace for an unprivileged user here: " << hidden.errors;
  }

  const ScratchFolder folder;
  const ScratchFolder temporary;
  const std::string file = folder.Path("kept.atr");
  WriteBytes(file, AtrFileWithIds(3));
  std::vector<std::string> arguments = Hiding(empty.Root().string(), platforms);
  arguments.insert(arguments.end(), {PlchostPath(), "settings", file, "--json", "--backend", "qt",
                                     "--do", "type:7006:X", "--do", "key:Enter"});
  std::vector<std::string> environment = GetParam().environment;
  environment.insert(environment.end(), {"DISPLAY=" + session->Display(), "QT_QPA_PLATFORM",
                                         "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_PLUGIN_PATH",
                                         "XDG_RUNTIME_DIR", "TMPDIR=" + temporary.Root().string()});
  const RunningProgram::Ended run = RunningProgram(arguments, environment).Finish();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, kNoXcb);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(ReadBytes(file), AtrFileWithIds(3));
  EXPECT_TRUE(temporary.Names().empty()) << "no runtime folder is left";
}

INSTANTIATE_TEST_SUITE_P(Platforms, MissingPlatformTest, testing::ValuesIn(kChoices),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
