#include "ModuleSession.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

std::string DefaultModulePath() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = error ? std::filesystem::current_path() : executable.parent_path();
  // Installed, the module has a folder of its own; in the build tree it lies beside the
  // libraries.
  const auto installed = (folder / GESNPX_INSTALLED_MODULE).lexically_normal();
  if (std::filesystem::exists(installed, error)) {
    return installed.string();
  }
  return (folder.parent_path() / "lib" / "libgesnpx.so").string();
}

std::optional<LoadedModule> OpenModule(const std::string& path) {
  ModuleLoad load = LoadModule(path);
  if (!load.module) {
    std::cerr << "plchost: cannot load module " << path << ": " << load.error << '\n';
  }
  return std::move(load.module);
}

void* RequireExport(const LoadedModule& module, const char* name) {
  void* address = module.Symbol(name);
  if (!address) {
    throw std::runtime_error(module.Path() + " does not export " + name);
  }
  return address;
}
