#pragma once

#include <optional>
#include <string>

#include "gesnpx/platform/loader/ModuleLoader.h"

// The module beside plchost: its installed place from the executable's folder when it is
// there, else ../lib/libgesnpx.so, where the build puts it.
std::string DefaultModulePath();

// Loads the module the way the editor does; on failure prints one line naming the path and
// the reason to standard error.
std::optional<LoadedModule> OpenModule(const std::string& path);

// The address of an export that the module must have; throws when it is missing.
void* RequireExport(const LoadedModule& module, const char* name);

template <typename T>
T* RequireData(const LoadedModule& module, const char* name) {
  return static_cast<T*>(RequireExport(module, name));
}

template <typename Function>
Function RequireFunction(const LoadedModule& module, const char* name) {
  return reinterpret_cast<Function>(RequireExport(module, name));
}
