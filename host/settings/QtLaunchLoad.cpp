// LaunchOnQt for plchost: the Qt backend is a library of its own, opened the first time a
// dialog runs on Qt, so that every other command starts without loading Qt.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "settings/QtLaunch.h"

namespace {

// Installed, the library has a folder of its own below the libraries; in the build tree it
// lies beside them.
std::string QtLauncherPath() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = error ? std::filesystem::current_path() : executable.parent_path();
  const auto installed = (folder / PLCHOST_INSTALLED_QT_LAUNCHER).lexically_normal();
  if (std::filesystem::exists(installed, error)) {
    return installed.string();
  }
  return (folder.parent_path() / "lib" / kQtLauncherFile).string();
}

// The launcher, open until plchost exits, since Qt keeps state that outlives the dialog.
QtLaunchFunction* OpenQtLauncher() {
  const std::string path = QtLauncherPath();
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
