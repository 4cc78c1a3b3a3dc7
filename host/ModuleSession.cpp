#include "ModuleSession.h"

#include <iostream>
#include <stdexcept>

#include "PlchostFiles.h"

// Installed, the module has a folder of its own; in the build tree it lies beside the
// libraries.
std::string DefaultModulePath() {
  return PlchostFile(GESNPX_INSTALLED_MODULE, "libgesnpx.so");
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
