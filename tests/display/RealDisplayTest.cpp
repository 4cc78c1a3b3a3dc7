// plchost settings on a real X display (Xvfb with openbox), driven only as a person drives it:
// real X input events through xdotool, clicks at the places the template gives the controls,
// message boxes answered by clicking their button, the window closed through the window
// manager. Each test waits for windows by name and for events, and checks the events and the
// bytes on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "support/AtrFiles.h"
#include "support/LoadedDriver.h"
#include "support/RunCommand.h"
#include "support/RunningProgram.h"
#include "support/ScratchFolder.h"
#include "xdisplay/ChildProcess.h"
#include "xdisplay/XSession.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr auto kLimit = 30s;

XSession* session = nullptr;
std::string unavailable;

class DisplayEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    if (auto started = XSession::Start(unavailable)) {
      session_.emplace(std::move(*started));
      session = &*session_;
    }
  }
  void TearDown() override {
    session = nullptr;
    session_.reset();
  }

 private:
  std::optional<XSession> session_;
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// value * numerator / denominator rounded as the original platform's MulDiv rounds.
int Scale(int value, int base, int parts) {
  return (value * base + parts / 2) / parts;
}

// plchost settings FILE --json --backend qt on the display, with no actions: the user's run.
class HostOnDisplay {
 public:
  explicit HostOnDisplay(const std::string& file, const std::vector<std::string>& environment = {})
      : program_({PlchostPath(), "settings", file, "--json", "--backend", "qt"},
                 With({"DISPLAY=" + session->Display(), "QT_QPA_PLATFORM=xcb"}, environment)) {}

  // Reads events until one more holds text; false when none came in time.
  bool WaitForEvent(const std::string& text) { return program_.WaitForLines(text); }

  // Waits for the end of the run: its status, with every event read.
  int Finish() {
    RunningProgram::Ended ended = program_.Finish();
    events_ = std::move(ended.lines);
    return ended.status;
  }

  const std::vector<std::string>& Events() const noexcept { return events_; }

 private:
  static std::vector<std::string> With(std::vector<std::string> first,
                                       const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  }

  RunningProgram program_;
  std::vector<std::string> events_;
};

std::string X(const std::string& command) {
  return "DISPLAY=" + session->Display() + " timeout 30 xdotool " + command;
}

std::vector<std::string> WindowsNamed(const std::string& name, bool wait) {
  const CommandResult found =
      RunCommand(X(std::string("search ") + (wait ? "--sync " : "") + "--name '^" + name + "$'"));
  std::vector<std::string> windows;
  std::istringstream lines(found.output);
  for (std::string line; std::getline(lines, line);) {
    windows.push_back(line);
  }
  return windows;
}

// An area of the root window, in the X server's pixels.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;  // past the last column
  int bottom = 0;
  bool Meets(const Area& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

void PrintTo(const Area& area, std::ostream* out) {
  *out << area.left << "," << area.top << " to " << area.right << "," << area.bottom;
}

// Where a window stands on the root window once it is viewable, inside the frame of the window
// manager or with that frame once the manager has framed it; nothing before then.
std::optional<Area> AreaOf(const std::string& window, bool framed) {
  const std::string display = "DISPLAY=" + session->Display() + " ";
  Area frame;
  if (framed &&
      std::sscanf(
          RunCommand(display + "xprop -id " + window + " _NET_FRAME_EXTENTS").output.c_str(),
          "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &frame.left, &frame.right, &frame.top,
          &frame.bottom) != 4) {
    return std::nullopt;
  }
  const CommandResult shown = RunCommand(display + "xwininfo -id " + window);
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::istringstream lines(shown.output);
  for (std::string line; std::getline(lines, line);) {
    std::sscanf(line.c_str(), " Absolute upper-left X: %d", &x);
    std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &y);
    std::sscanf(line.c_str(), " Width: %d", &width);
    std::sscanf(line.c_str(), " Height: %d", &height);
  }
  if (width == 0 || shown.output.find("IsViewable") == std::string::npos) {
    return std::nullopt;
  }
  return Area{x - frame.left, y - frame.top, x + width + frame.right, y + height + frame.bottom};
}

class RealDisplayTest : public DriverTest {
 protected:
  void SetUp() override {
    if (!session) {
      GTEST_SKIP() << "no real display: " << unavailable;
    }
    DriverTest::SetUp();
    dialog_ = AfxFindResource<DialogTemplate>(gesnpx::kSettingsTemplateId);
    ASSERT_NE(dialog_, nullptr);
    caption_ = std::string(dialog_->caption);
  }

  // Starts plchost on the file and waits for its window, which it activates.
  void Open(const std::vector<std::string>& environment = {}) {
    host_.emplace(file_, environment);
    const std::vector<std::string> windows = WindowsNamed(caption_, true);
    ASSERT_EQ(windows.size(), 1u);
    window_ = windows.front();
    ASSERT_EQ(RunCommand(X("windowactivate --sync " + window_)).status, 0);
  }

  // A click at the middle of a control, where the template puts it.
  void Click(UINT control, int button = 1) {
    for (const DialogItem& item : dialog_->items) {
      if (item.id == control) {
        const int x = Scale(item.rect.x, 6, 4) + Scale(item.rect.width, 6, 4) / 2;
        const int y = Scale(item.rect.y, 13, 8) + std::min(Scale(item.rect.height, 13, 8), 20) / 2;
        ASSERT_EQ(RunCommand(X("mousemove --window " + window_ + " " + std::to_string(x) + " " +
                               std::to_string(y) + " click " + std::to_string(button)))
                      .status,
                  0);
        return;
      }
    }
    FAIL() << "no control " << control;
  }
  void Type(const std::string& text) {
    ASSERT_EQ(RunCommand(X("type --delay 0 '" + text + "'")).status, 0);
  }
  void Keys(const std::string& keys) { ASSERT_EQ(RunCommand(X("key " + keys)).status, 0); }

  // The message box that the dialog shows now, once there is one.
  std::string TheBox() {
    std::vector<std::string> boxes;
    EXPECT_TRUE(WaitUntil(
        [&] {
          boxes.clear();
          for (const std::string& found : WindowsNamed(caption_, false)) {
            if (found != window_) {
              boxes.push_back(found);
            }
          }
          return !boxes.empty();
        },
        kLimit));
    return boxes.empty() ? std::string() : boxes.front();
  }

  // Clicks the OK button of the message box that the dialog shows now, at the bottom right of
  // the box where the style lays it out.
  void AnswerTheBox() {
    const std::string box = TheBox();
    ASSERT_FALSE(box.empty());
    const CommandResult geometry = RunCommand(X("getwindowgeometry --shell " + box));
    int width = 0;
    int height = 0;
    std::istringstream lines(geometry.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("WIDTH=", 0) == 0) {
        width = std::stoi(line.substr(6));
      } else if (line.rfind("HEIGHT=", 0) == 0) {
        height = std::stoi(line.substr(7));
      }
    }
    ASSERT_GT(width, 0);
    ASSERT_EQ(RunCommand(X("mousemove --window " + box + " " + std::to_string(width - 51) + " " +
                           std::to_string(height - 23) + " click 1"))
                  .status,
              0);
    ASSERT_TRUE(WaitUntil([&] { return WindowsNamed(caption_, false).size() == 1; }, kLimit));
  }

  const ScratchFolder folder_;
  const std::string file_ = folder_.Path("link.atr");
  const DialogTemplate* dialog_ = nullptr;
  std::string caption_;
  std::optional<HostOnDisplay> host_;
  std::string window_;
};

TEST_F(RealDisplayTest, TheWindowHasTheTemplatesSizeAndCaptionInTheTitleBar) {
  Open();
  const CommandResult geometry = RunCommand(X("getwindowgeometry " + window_));
  EXPECT_THAT(geometry.output,
              HasSubstr("Geometry: " + std::to_string(Scale(dialog_->width, 6, 4)) + "x" +
                        std::to_string(Scale(dialog_->height, 13, 8))));
  const CommandResult frame =
      RunCommand("DISPLAY=" + session->Display() + " xprop -id " + window_ + " _NET_FRAME_EXTENTS");
  EXPECT_THAT(frame.output, HasSubstr("_NET_FRAME_EXTENTS(CARDINAL) =")) << "a title bar";
  const CommandResult title =
      RunCommand("DISPLAY=" + session->Display() + " xprop -id " + window_ + " _NET_WM_NAME");
  EXPECT_EQ(title.output, "_NET_WM_NAME(UTF8_STRING) = \"" + caption_ + "\"\n");
  Keys("Escape");
  EXPECT_EQ(host_->Finish(), 0);
}

// On a small screen at a large scale the dialog's units shrink until the whole dialog, frame
// and all, stands on the screen, where every control can be reached.
TEST_F(RealDisplayTest, OnASmallScreenAtALargeScaleTheWholeDialogIsOnTheScreen) {
  std::string why;
  std::optional<XSession> small = XSession::Start(why, "800x600x24");
  ASSERT_TRUE(small) << why;
  // The test's own display, for as long as it runs.
  struct OnDisplay {
    XSession* usual;
    ~OnDisplay() { session = usual; }
  } const onSmall{std::exchange(session, &*small)};
  Open({"QT_SCALE_FACTOR=1.5"});
  std::optional<Area> area;
  EXPECT_TRUE(WaitUntil([&] { return (area = AreaOf(window_, true)).has_value(); }, kLimit));
  if (area) {
    EXPECT_GE(area->left, 0);
    EXPECT_GE(area->top, 0);
    EXPECT_LE(area->right, 800);
    EXPECT_LE(area->bottom, 600);
  }
  Keys("Escape");
  EXPECT_EQ(host_->Finish(), 0);
  host_.reset();
}

TEST_F(RealDisplayTest, TypingTabShiftTabAndEnterSaveWhatWasTyped) {
  Open();
  Click(7006);
  Type("PLC1");
  Keys("Tab");
  Type("AB");
  Keys("shift+Tab");
  Type("X");  // Shift+Tab selected the box's text
  Keys("Return");
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_THAT(host_->Events(), Contains(R"({"event":"closed","result":1})"));
  EXPECT_EQ(ReadBytes(file_), AtrFileWith({{1, "X"}, {2, "AB"}}));
}

TEST_F(RealDisplayTest, TabAndShiftTabIntoABoxSelectItsTextAndAClickDoesNot) {
  Open();
  Click(7004);
  Type("9");  // after the poll time's 0: a click selects nothing
  Keys("shift+Tab");
  Type("25");
  Keys("Tab");
  Type("7");
  Click(7003);
  Keys("BackSpace");
  Type("1");
  Keys("Return");
  EXPECT_EQ(host_->Finish(), 0);
  const Bytes saved = ReadBytes(file_);
  ASSERT_EQ(saved.size(), DefaultAtrFile().size());
  EXPECT_EQ(saved[kTimeoutAt], 21);
  EXPECT_EQ(saved[kPollAt], 7);
}

// What xclip reads of a selection of the display; empty when it has no owner.
std::string Selection(const std::string& which) {
  return RunCommand("DISPLAY=" + session->Display() + " timeout 10 xclip -o -selection " + which)
      .output;
}

TEST_F(RealDisplayTest, AScriptedPasteAndSetLeaveTheClipboardAndThePrimarySelection) {
  if (RunCommand("command -v xclip").status != 0) {
    GTEST_SKIP() << "no xclip (make deps installs it)";
  }
  const std::string display = "DISPLAY=" + session->Display() + " ";
  for (const auto& [which, text] : {std::pair{"clipboard", "DATA"}, {"primary", "PRIMARY"}}) {
    ASSERT_EQ(RunCommand(display + "xclip -i -selection " + which + " >/dev/null", text).status, 0);
  }
  // xclip takes the selections in the background.
  ASSERT_TRUE(WaitUntil(
      [] { return Selection("clipboard") == "DATA" && Selection("primary") == "PRIMARY"; },
      kLimit));
  const CommandResult run =
      RunCommand(display + "QT_QPA_PLATFORM=xcb " + PlchostPath() + " settings " + file_ +
                 " --backend qt --set id1=ZZ --do paste:7007:QQ --do clear:7006 "
                 "--do paste:7006:YY --do click:7014");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(file_), AtrFileWith({{1, "YY"}, {2, "QQ"}}));
  EXPECT_EQ(Selection("clipboard"), "DATA");
  EXPECT_EQ(Selection("primary"), "PRIMARY");
}

TEST_F(RealDisplayTest, EscapeCancelsAndTheFileStaysAsItWas) {
  WriteBytes(file_, AtrFileWithIds(3));
  Open();
  Click(7006);
  Type("Z");
  Keys("Escape");
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_THAT(host_->Events(), Contains(R"({"event":"closed","result":7013})"));
  EXPECT_EQ(ReadBytes(file_), AtrFileWithIds(3));
}

TEST_F(RealDisplayTest, AMessageBoxIsAnsweredByClickingItsButton) {
  Open();
  Click(7003);
  Keys("ctrl+a BackSpace");
  Click(7014);
  ASSERT_TRUE(host_->WaitForEvent(R"("text":"Enter a whole number.")"));
  AnswerTheBox();
  ASSERT_TRUE(host_->WaitForEvent(R"({"event":"focus","control":7003,"field":"timeout"})"));
  Type("25");
  Click(7014);
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_THAT(host_->Events(), Contains(R"({"event":"closed","result":1})"));
  const Bytes saved = ReadBytes(file_);
  ASSERT_EQ(saved.size(), DefaultAtrFile().size());
  EXPECT_EQ(saved[kTimeoutAt], 25);
}

TEST_F(RealDisplayTest, AMessageBoxAboutAFieldLeavesTheFieldInView) {
  Open();
  Click(7005);
  Type("1");  // the default ID begins with a letter
  const std::string box = TheBox();
  ASSERT_FALSE(box.empty());
  std::optional<Area> shown;
  ASSERT_TRUE(WaitUntil([&] { return (shown = AreaOf(box, true)).has_value(); }, kLimit));
  const std::optional<Area> dialog = AreaOf(window_, false);
  ASSERT_TRUE(dialog);
  // The default ID box, where the template puts it in the dialog.
  const int left = dialog->left + Scale(33, 6, 4);
  const int top = dialog->top + Scale(98, 13, 8);
  const Area field{left, top, left + Scale(70, 6, 4), top + Scale(14, 13, 8)};
  EXPECT_FALSE(shown->Meets(field))
      << testing::PrintToString(*shown) << " over " << testing::PrintToString(field);
  AnswerTheBox();
  Keys("Escape");
  EXPECT_EQ(host_->Finish(), 0);
}

TEST_F(RealDisplayTest, F1AndTheHelpButtonAskForHelpAndCancelEnds) {
  Open();
  Keys("F1");
  ASSERT_TRUE(host_->WaitForEvent(R"({"event":"help")"));
  AnswerTheBox();
  Click(3);
  ASSERT_TRUE(host_->WaitForEvent(R"({"event":"help")"));
  AnswerTheBox();
  Click(7013);
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_THAT(host_->Events(), Contains(R"({"event":"closed","result":7013})"));
  EXPECT_EQ(ReadBytes(file_), DefaultAtrFile()) << "the default file the launch wrote";
}

TEST_F(RealDisplayTest, TheWindowManagersCloseCancels) {
  WriteBytes(file_, AtrFileWithIds(2));
  Open();
  Click(7008);
  Type("Q");
  ASSERT_EQ(RunCommand("DISPLAY=" + session->Display() + " wmctrl -i -c " + window_).status, 0);
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_THAT(host_->Events(), Contains(R"({"event":"closed","result":7013})"));
  EXPECT_EQ(ReadBytes(file_), AtrFileWithIds(2));
}

// What xprop says of a property of a window, its name and the "=" dropped.
std::string Property(const std::string& window, const std::string& name) {
  const std::string said =
      RunCommand("DISPLAY=" + session->Display() + " xprop -id " + window + " " + name).output;
  const std::size_t equals = said.find(" = ");
  return equals == std::string::npos ? said : said.substr(equals + 3);
}

// A fixed dialog: the window manager offers no maximise and no resize, and what it offers any
// dialog anyway (openbox: minimise and full screen) is undone, so the modal dialog stays on
// screen at its size. Each request is followed by one to keep the window above, which the
// manager handles after it: once the window is above, the request before has been handled.
TEST_F(RealDisplayTest, TheWindowManagerCanNeitherMaximiseNorHideTheDialog) {
  Open();
  const std::string offered = Property(window_, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_THAT(offered, HasSubstr("_NET_WM_ACTION_CLOSE"));
  EXPECT_THAT(offered, HasSubstr("_NET_WM_ACTION_MOVE"));
  for (const char* action :
       {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_THAT(offered, Not(HasSubstr(action)));
  }
  const std::string display = "DISPLAY=" + session->Display() + " ";
  const std::string geometry = RunCommand(X("getwindowgeometry " + window_)).output;
  const std::string wmctrl = display + "wmctrl -i -r " + window_ + " -b ";
  const auto onScreen = [&](const std::string& states) {
    return Property(window_, "_NET_WM_STATE") == states + "\n" &&
           Property(window_, "WM_STATE").find("window state: Normal") != std::string::npos &&
           RunCommand(X("getwindowgeometry " + window_)).output == geometry;
  };
  for (const std::string& request : {X("windowminimize " + window_), wmctrl + "add,fullscreen",
                                     wmctrl + "add,maximized_vert,maximized_horz"}) {
    ASSERT_EQ(RunCommand(request).status, 0) << request;
    ASSERT_EQ(RunCommand(wmctrl + "add,above").status, 0);
    EXPECT_TRUE(
        WaitUntil([&] { return onScreen("_NET_WM_STATE_MODAL, _NET_WM_STATE_ABOVE"); }, kLimit))
        << request << ": " << Property(window_, "_NET_WM_STATE");
    ASSERT_EQ(RunCommand(wmctrl + "remove,above").status, 0);
    ASSERT_TRUE(WaitUntil([&] { return onScreen("_NET_WM_STATE_MODAL"); }, kLimit));
  }
  // Still the dialog it was: the keys reach it.
  Click(7006);
  Type("ON");
  Keys("Return");
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_EQ(ReadBytes(file_), AtrFileWith({{1, "ON"}}));
}

// A message box is as fixed as its dialog: full screen, which the window manager offers it
// anyway, is undone, and it stays where it stood, framed.
TEST_F(RealDisplayTest, TheWindowManagerCannotFillTheScreenWithAMessageBox) {
  Open();
  Click(7005);
  Type("1");  // the default ID begins with a letter
  const std::string box = TheBox();
  ASSERT_FALSE(box.empty());
  std::optional<Area> before;
  ASSERT_TRUE(WaitUntil([&] { return (before = AreaOf(box, true)).has_value(); }, kLimit));
  const std::string wmctrl = "DISPLAY=" + session->Display() + " wmctrl -i -r " + box + " -b ";
  for (const std::string& request : {wmctrl + "add,fullscreen"}) {
    ASSERT_EQ(RunCommand(request).status, 0) << request;
    // The manager handles the request to keep the box above after the one before.
    ASSERT_EQ(RunCommand(wmctrl + "add,above").status, 0);
    std::optional<Area> after;
    EXPECT_TRUE(WaitUntil(
        [&] {
          after = AreaOf(box, true);
          const std::string states = Property(box, "_NET_WM_STATE");
          return states.find("FULLSCREEN") == std::string::npos &&
                 states.find("HIDDEN") == std::string::npos &&
                 states.find("ABOVE") != std::string::npos &&
                 Property(box, "WM_STATE").find("window state: Normal") != std::string::npos &&
                 after && after->left == before->left && after->top == before->top &&
                 after->right == before->right && after->bottom == before->bottom;
        },
        kLimit))
        << request << ": " << Property(box, "_NET_WM_STATE")
        << (after ? testing::PrintToString(*after) : std::string(" not shown"));
    ASSERT_EQ(RunCommand(wmctrl + "remove,above").status, 0);
  }
  AnswerTheBox();
  Keys("Escape");
  EXPECT_EQ(host_->Finish(), 0);
}

// The bells rung on the display, as the XKB event daemon hears them: a line in a file for each.
// Its own bells are kept apart: the one it rings when it starts, and those it is probed with.
class Bells {
 public:
  explicit Bells(const ScratchFolder& folder)
      : heard_(folder.Path("bells")), probes_(folder.Path("probes")) {
    const std::string config = folder.Path("xkbevd.cf");
    std::ofstream(config) << "Bell(ImAlive) ignore\n"
                          << "Bell(probe) shell \"echo >> " << probes_ << "\"\n"
                          << "Bell() shell \"echo >> " << heard_ << "\"\n";
    daemon_ = Spawn({"xkbevd", "-cfg", config}, {"DISPLAY=" + session->Display()});
  }
  ~Bells() {
    if (daemon_ > 0) {
      Stop(daemon_);
    }
  }
  Bells(const Bells&) = delete;
  Bells& operator=(const Bells&) = delete;

  // Rings a probe until the daemon hears one.
  bool Listening() const {
    const std::string probe = "DISPLAY=" + session->Display() + " xkbbell probe";
    return WaitUntil(
        [&] {
          RunCommand(probe);
          return Lines(probes_) > 0;
        },
        kLimit);
  }
  int Count() const { return Lines(heard_); }

 private:
  static int Lines(const std::string& path) {
    std::ifstream lines(path);
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(lines), {}, '\n'));
  }

  std::string heard_;
  std::string probes_;
  pid_t daemon_ = -1;
};

// Sets a selection of the display to a text and waits until xclip holds it.
void HoldSelection(const std::string& which, const std::string& text) {
  ASSERT_EQ(
      RunCommand("DISPLAY=" + session->Display() + " xclip -i -selection " + which + " >/dev/null",
                 text)
          .status,
      0);
  ASSERT_TRUE(WaitUntil([&] { return Selection(which) == text; }, kLimit));
}

bool Have(const std::string& program) {
  return RunCommand("command -v " + program).status == 0;
}

// A key that types a character the box cannot hold (the euro sign, AltGr+5 on the US
// international keymap), and a middle-button paste of such a text, each ring the bell once and
// leave the box as it was.
TEST_F(RealDisplayTest, ARefusedKeyOrPasteBeepsAndLeavesTheBoxAsItWas) {
  if (!Have("xclip") || !Have("xkbevd") || !Have("xkbbell") || !Have("setxkbmap")) {
    GTEST_SKIP() << "no xclip, xkbevd or setxkbmap (make deps installs xclip and x11-xkb-utils)";
  }
  ASSERT_EQ(
      RunCommand("DISPLAY=" + session->Display() + " setxkbmap -layout us -variant intl").status,
      0);
  Bells bells(folder_);
  ASSERT_TRUE(bells.Listening());
  HoldSelection("primary", "MID\u20AC");
  Open();
  Click(7006);
  Type("AB");
  ASSERT_EQ(bells.Count(), 0);
  const std::pair<const char*, std::function<void()>> kRefused[] = {
      {"typing a euro sign", [&] { Keys("ISO_Level3_Shift+5"); }},
      {"pasting a euro sign with the middle button", [&] { Click(7006, 2); }},
  };
  int rung = 0;
  for (const auto& [what, refused] : kRefused) {
    refused();
    ++rung;
    EXPECT_TRUE(WaitUntil([&] { return bells.Count() == rung; }, kLimit))
        << what << ": " << bells.Count() << " bells";
  }
  Keys("Return");
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_EQ(ReadBytes(file_), AtrFileWith({{1, "AB"}}));
  EXPECT_EQ(bells.Count(), rung);
}

// The X primary selection, as in every box on the desktop: the middle button pastes it where it
// is pressed, and selecting text in a box makes that text the selection.
TEST_F(RealDisplayTest, TheMiddleButtonPastesThePrimarySelectionAndSelectingSetsIt) {
  if (!Have("xclip")) {
    GTEST_SKIP() << "no xclip (make deps installs it)";
  }
  HoldSelection("primary", "MID");
  Open();
  Click(7006, 2);
  Click(7007);
  Type("SEL");
  Keys("shift+Home");
  EXPECT_TRUE(WaitUntil([] { return Selection("primary") == "SEL"; }, kLimit));
  Keys("Return");
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_EQ(ReadBytes(file_), AtrFileWith({{1, "MID"}, {2, "SEL"}}));
}

// A dead key and a compose key make a Latin-1 character in a box, on a keymap that has both
// (US international with the compose key on the right Alt key).
TEST_F(RealDisplayTest, ADeadKeyAndAComposeKeyTypeALatin1Character) {
  if (!Have("setxkbmap")) {
    GTEST_SKIP() << "no setxkbmap (make deps installs x11-xkb-utils)";
  }
  ASSERT_EQ(RunCommand("DISPLAY=" + session->Display() +
                       " setxkbmap -layout us -variant intl -option compose:ralt")
                .status,
            0);
  Open();
  Click(7006);
  Keys("dead_acute e");
  Click(7007);
  Keys("Multi_key a e");
  Keys("Return");
  EXPECT_EQ(host_->Finish(), 0);
  EXPECT_EQ(ReadBytes(file_), AtrFileWith({{1, "\xE9"}, {2, "\xE6"}}));
}

}  // namespace
