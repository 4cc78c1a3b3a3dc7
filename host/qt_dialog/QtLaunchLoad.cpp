// LaunchOnQt for plchost: the Qt backend is a library of its own, opened the first time a
// dialog runs on Qt, so that every other command starts without loading Qt.
#include <dlfcn.h>

#include <iostream>

#include "PlchostFiles.h"
#include "qt_dialog/QtLaunch.h"

namespace {

// The launcher, open until plchost exits, since Qt keeps state that outlives the dialog.
QtLaunchFunction* OpenQtLauncher() {
  // Installed, the library has a folder of its own below the libraries; in the build tree it
  // lies beside them.
  const std::string path = PlchostFile(PLCHOST_INSTALLED_QT_LAUNCHER, kQtLauncherFile);
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::cerr << "plchost: cannot load the Qt backend " << path << ": " << ::dlerror() << '\n';
    return nullptr;
  }
  const auto entry = reinterpret_cast<QtLauncherEntry>(::dlsym(library, kQtLauncherEntry));
  if (!entry) {
    std::cerr << "plchost: " << path << " has no " << kQtLauncherEntry << '\n';
    return nullptr;
  }
  return entry();
}

}  // namespace

std::optional<QtLaunchResult> LaunchOnQt(const std::string& file, std::vector<UserAction> script,
                                         std::vector<DialogScreenshot> screenshots,
                                         EventPrinter& printer,
                                         const std::function<bool()>& launch) {
  static QtLaunchFunction* const launcher = OpenQtLauncher();
  if (!launcher) {
    return std::nullopt;
  }
  return launcher(file, std::move(script), std::move(screenshots), {printer, printer, printer},
                  launch);
}
