// A default attributes file saved through the export, against the floor of any safe save:
// the same system calls (create, write of 52 bytes, flush, close, rename, folder sync) made
// directly. Both write to memory (tmpfs), so that the disk does not hide the module's own work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DriverLoad.h"
#include "MemoryFolder.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/loader/ModuleLoader.h"

namespace {

void BM_CreateAtrFile(benchmark::State& state) {
  const MemoryFolder folder;
  const std::optional<LoadedModule> driver = LoadDriver(state);
  if (!driver) {
    return;
  }
  const auto create = driver->Entry<AtrFileFunction>("CreateAtrFileWithDefaultAttributes");
  const CString path(folder.Path("link.atr").c_str());
  for (auto _ : state) {
    if (!create(path)) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
// Short runs, many of them, in random order: the load of a busy machine falls on both alike.
BENCHMARK(BM_CreateAtrFile)->Repetitions(30)->MinTime(0.1)->ReportAggregatesOnly(true);

void BM_SafeSaveFloor(benchmark::State& state) {
  const MemoryFolder folder;
  const std::string target = folder.Path("link.atr");
  const std::string temporary = folder.Path(".link.atr.new");
  const std::string root = folder.Root();
  std::array<std::uint8_t, 52> bytes{2, 4};
  for (auto _ : state) {
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool saved = file >= 0 && ::write(file, bytes.data(), bytes.size()) == 52 &&
                       ::fsync(file) == 0 && ::close(file) == 0 &&
                       std::rename(temporary.c_str(), target.c_str()) == 0;
    const int directory = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(directory);
    ::close(directory);
    if (!saved) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK(BM_SafeSaveFloor)->Repetitions(30)->MinTime(0.1)->ReportAggregatesOnly(true);

}  // namespace
