#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog_script/EventPrinter.h"
#include "gesnpx/platform/window/UserScript.h"

// A picture of the dialog, saved once so many actions of the script have been played.
struct DialogScreenshot {
  std::size_t afterActions;
  std::string path;
};

// Runs launch with the dialog on the Qt backend, in a QApplication made for it, offscreen when
// there is no display, and not at all where Qt's platform cannot start; its window tells screen
// readers that it edits file. The script is played through real keys and clicks, with message boxes
// answered, when it has actions or screenshots or the platform is offscreen; otherwise the user
// works in the window. Every event goes to printer as on the headless backend.
struct QtLaunchResult {
  bool started;   // false: Qt cannot start here, said in one line; nothing was launched
  bool launched;  // what launch answered
  bool complete;  // the dialog came on screen and every picture was written
};

// Nothing when this plchost has no Qt backend, or it cannot be loaded.
std::optional<QtLaunchResult> LaunchOnQt(const std::string& file, std::vector<UserAction> script,
                                         std::vector<DialogScreenshot> screenshots,
                                         EventPrinter& printer,
                                         const std::function<bool()>& launch);

// The Qt backend's library, which plchost opens only when a dialog runs on Qt: its one entry
// answers the function that runs the dialog there. The printer reaches it as the platform's
// three interfaces it is, which are all the library knows of it.
struct PrinterInterfaces {
  MessagePresenter& messages;
  HelpPresenter& help;
  WindowObserver& observer;
};
using QtLaunchFunction = std::optional<QtLaunchResult>(const std::string& file,
                                                       std::vector<UserAction> script,
                                                       std::vector<DialogScreenshot> screenshots,
                                                       const PrinterInterfaces& printer,
                                                       const std::function<bool()>& launch);
using QtLauncherEntry = QtLaunchFunction* (*)();
inline constexpr const char* kQtLauncherFile = "libgesnpx-plchost-qt.so";
inline constexpr const char* kQtLauncherEntry = "PlchostQtLauncher";
