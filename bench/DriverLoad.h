#pragma once

#include <benchmark/benchmark.h>

#include <optional>

#include "gesnpx/platform/loader/ModuleLoader.h"

// The driver loaded as a host loads it, for one benchmark; nothing when it does not load, and
// the benchmark is then marked skipped with the reason.
inline std::optional<LoadedModule> LoadDriver(benchmark::State& state) {
  ModuleLoad load = LoadModule(GESNPX_MODULE_PATH);
  if (!load.module) {
    state.SkipWithError(load.error.c_str());
  }
  return std::move(load.module);
}
