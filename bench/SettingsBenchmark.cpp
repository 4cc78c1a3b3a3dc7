// One launch of the settings dialog that the user cancels at once, on the headless backend,
// against its floor: one read of the same attributes file. A launch opens the file three times
// (the export's two checks, and the dialog's read through the open that tests the file);
// BM_FileWorkOfALaunch does just that, so the difference is the dialog's own work.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "DriverLoad.h"
#include "MemoryFolder.h"
#include "attributes/PlcAttributes.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/messages/MessageBox.h"

namespace {

void BM_LaunchCancel(benchmark::State& state) {
  const MemoryFolder folder;
  const std::string file = WriteDefaultAtrFile(folder);
  const std::optional<LoadedModule> driver = LoadDriver(state);
  if (!driver) {
    return;
  }
  const auto launch = driver->Entry<LaunchFunction>("LaunchObject");
  UserAction escape{UserActionKind::Key, 0, {}, 0, DialogKey::Escape};
  HeadlessBackend backend({escape});
  MessageRecorder messages;
  const ScopedWindowBackend installed(backend);
  const ScopedMessagePresenter presenter(messages);
  const CString path(file.c_str());
  for (auto _ : state) {
    launch(path);
  }
  if (!messages.Messages().empty()) {
    state.SkipWithError("the launch showed a message");
  }
}
BENCHMARK(BM_LaunchCancel)->Repetitions(20)->MinTime(0.1)->ReportAggregatesOnly(true);

void BM_ReadAtrFile(benchmark::State& state) {
  const MemoryFolder folder;
  const std::string file = WriteDefaultAtrFile(folder);
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  const CString path(file.c_str());
  for (auto _ : state) {
    CPlcAttributes record;
    benchmark::DoNotOptimize(record.Read(path));
  }
}
BENCHMARK(BM_ReadAtrFile)->Repetitions(20)->MinTime(0.1)->ReportAggregatesOnly(true);

// What a launch does to the file and nothing else: the two checks of the export and the
// dialog's read. The rest of BM_LaunchCancel is the dialog's own.
void BM_FileWorkOfALaunch(benchmark::State& state) {
  const MemoryFolder folder;
  const std::string file = WriteDefaultAtrFile(folder);
  const std::optional<LoadedModule> driver = LoadDriver(state);
  if (!driver) {
    return;
  }
  const auto exists = driver->Entry<AtrFileFunction>("IsAtrFileExist");
  const auto matches = driver->Entry<AtrFileFunction>("IsAtrFileMatchingWithPLCDll");
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  const CString path(file.c_str());
  for (auto _ : state) {
    benchmark::DoNotOptimize(exists(path) && matches(path));
    CPlcAttributes record;
    benchmark::DoNotOptimize(record.Read(path));
  }
}
BENCHMARK(BM_FileWorkOfALaunch)->Repetitions(20)->MinTime(0.1)->ReportAggregatesOnly(true);

}  // namespace
