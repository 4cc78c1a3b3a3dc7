// The Qt backend's library for plchost: the dialog run on Qt.
#include "qt_dialog/QtLaunch.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "gesnpx/platform/qt/QtBackend.h"
#include "gesnpx/platform/qt/QtPresenters.h"
#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"
#include "qt_dialog/QtPlatform.h"
#include "qt_dialog/RuntimeFolder.h"

namespace {

// Prints each message and help request as the headless run does, then shows it in a box.
class PrintedAndShown : public MessagePresenter, public HelpPresenter {
 public:
  explicit PrintedAndShown(const PrinterInterfaces& printer) noexcept : printer_(printer) {}

  // The printer's Present runs first and its return value is dropped; the caller gets the answer
  // of the box on screen.
  int Present(std::string_view text, UINT style, UINT help) override {
    printer_.messages.Present(text, style, help);
    return messages_.Present(text, style, help);
  }
  void Open(std::string_view file, UINT command, DWORD_PTR data) override {
    printer_.help.Open(file, command, data);
    help_.Open(file, command, data);
  }

 private:
  // Only a reference is held, so the caller's PrinterInterfaces must outlive this object.
  const PrinterInterfaces& printer_;
  QtMessagePresenter messages_;
  QtHelpPresenter help_;
};

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::optional<QtLaunchResult> RunOnQt(const std::string& file, std::vector<UserAction> script,
                                      std::vector<DialogScreenshot> screenshots,
                                      const PrinterInterfaces& printer,
                                      const std::function<bool()>& launch) {
  // A QT_QPA_PLATFORM that is already set is left alone, even without a display. The default has
  // to be in place before UnusableQtPlatform reads the variable and before QApplication chooses
  // its platform.
  if (!std::getenv("QT_QPA_PLATFORM") && !HasDisplay()) {
    std::cerr << "plchost: no display is set; the Qt dialog runs offscreen\n";
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (const std::optional<std::string> unusable = UnusableQtPlatform()) {
    std::cerr << *unusable << '\n';
    // A result with started false, not nullopt, which LaunchOnQt answers when there is no backend
    // to run.
    return QtLaunchResult{false, false, false};
  }
  // Declared before the application, so that XDG_RUNTIME_DIR is settled when Qt starts and the
  // folder is removed only after the QApplication is destroyed.
  const PrivateRuntimeFolder runtime;
  // QApplication keeps references to argc and argv, so both are locals that outlive it.
  int argc = 1;
  char name[] = "plchost";
  char* argv[] = {name, nullptr};
  const QApplication application(argc, argv);

  // A user works in the window only where one can see it and no script was given.
  const bool scripted = !script.empty() || !screenshots.empty() ||
                        QGuiApplication::platformName() == QLatin1String("offscreen");
  std::vector<ScriptScreenshot> pictures;
  for (DialogScreenshot& shot : screenshots) {
    pictures.push_back({shot.afterActions, std::move(shot.path)});
  }
  QtBackend users;
  // An offscreen run without actions or screenshots also comes here, with an empty script.
  std::optional<QtScriptedBackend> played;
  if (scripted) {
    played.emplace(std::move(script), std::move(pictures));
  }
  QtBackend& backend = played ? *played : users;
  backend.SetDescription(file);
  PrintedAndShown boxes(printer);
  // These four scoped objects are declared after the backend and boxes they refer to, so they are
  // destroyed first.
  const ScopedWindowBackend installedBackend(backend);
  const ScopedMessagePresenter messages(boxes);
  const ScopedHelpPresenter help(boxes);
  const ScopedWindowObserver observer(printer.observer);
  const bool launched = launch();
  const std::vector<std::string> unsaved =
      played ? played->UnsavedScreenshots() : std::vector<std::string>{};
  for (const std::string& path : unsaved) {
    std::cerr << "plchost: cannot write the screenshot " << path << '\n';
  }
  const bool neverShown = played && played->NeverShown();
  if (neverShown) {
    std::cerr << "plchost: the dialog never came on screen; its actions were not played\n";
  }
  // In a user's run nothing is unsaved and neverShown is false, so complete is true whatever
  // launch answered. One unwritten picture in a scripted run gives true, launched, false.
  return QtLaunchResult{true, launched, unsaved.empty() && !neverShown};
}

}  // namespace

// C linkage keeps the name unmangled; it must stay equal to kQtLauncherEntry, which dlsym looks
// up.
extern "C" GESNPX_API QtLaunchFunction* PlchostQtLauncher() {
  return &RunOnQt;
}
