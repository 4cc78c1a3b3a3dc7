#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gesnpx/exports.h"
#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/window/UserActions.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "support/AtrFiles.h"
#include "support/HelpRecorder.h"
#include "support/LoadedDriver.h"
#include "support/ScratchFolder.h"
#include "support/WindowRecorder.h"

// Controls of the settings dialog.
inline constexpr UINT kBaud = 7000;
inline constexpr UINT kStopBits = 7001;
inline constexpr UINT kParity = 7002;
inline constexpr UINT kTimeout = 7003;
inline constexpr UINT kPoll = 7004;
inline constexpr UINT kDefaultId = 7005;
inline constexpr UINT kCancel = 7013;
inline constexpr UINT kOk = 7014;
inline constexpr UINT kVersion = 7030;
inline constexpr UINT kHelp = 3;
// ID box k is kIdBox[k - 1].
inline constexpr UINT kIdBox[16] = {7006, 7007, 7008, 7015, 7009, 7010, 7011, 7012,
                                    7016, 7017, 7018, 7023, 7019, 7020, 7021, 7022};

inline constexpr int kCancelResult = 7013;
inline constexpr int kOkResult = 1;

// The driver loaded, the headless backend installed with every message, help request and
// window event recorded, and a folder for the files.
class SettingsTest : public DriverTest {
 protected:
  // Runs a launch export on path with the script; false when it did not return true or left
  // a window behind.
  void Launch(const std::string& path, std::vector<UserAction> script,
              const char* exportName = "LaunchObject") {
    backend.SetScript(std::move(script));
    const ScopedWindowBackend installed(backend);
    const ScopedHelpPresenter helpPresenter(help);
    const ScopedWindowObserver observer(window);
    EXPECT_TRUE(Export<LaunchFunction>(exportName)(CString(path.c_str())));
    EXPECT_EQ(backend.OpenWindows(), 0u);
  }

  std::string File(const char* name = "link.atr") const { return folder.Path(name); }

  // A control in the state the last dump (or the opening) reported.
  const ControlState& Control(UINT id) const {
    static const ControlState kNone{0, ControlKind::Static, "<no state>", {}, -2, false, false};
    if (window.states.empty()) {
      return kNone;
    }
    for (const ControlState& control : window.states.back().controls) {
      if (control.id == id) {
        return control;
      }
    }
    return kNone;
  }
  std::string Text(UINT id) const { return Control(id).text; }
  int Selection(UINT id) const { return Control(id).selection; }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& message : messages.Messages()) {
      texts.push_back(message.text);
    }
    return texts;
  }

  ScratchFolder folder;
  HeadlessBackend backend;
  HelpRecorder help;
  WindowRecorder window;
};
