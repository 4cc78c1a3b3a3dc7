/*
 * Loads the driver module and turns a failed load into an exception carrying the loader's error.
 */
#include "support/LoadedDriver.h"

#include <stdexcept>

LoadedModule LoadDriver() {
  ModuleLoad load = LoadModule(kDriverPath);
  if (!load.module) {
    throw std::runtime_error("cannot load " + std::string(kDriverPath) + ": " + load.error);
  }
  return std::move(*load.module);
}
