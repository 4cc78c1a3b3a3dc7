// A default attributes file saved through the export, against the floor of any safe save:
// the same system calls (create, write of 52 bytes, flush, close, rename, folder sync) made
// directly. Both write to memory (tmpfs), so that the disk does not hide the module's own work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "gesnpx/exports.h"
#include "gesnpx/platform/loader/ModuleLoader.h"

namespace {

class MemoryFolder {
 public:
  MemoryFolder() {
    std::string name = "/dev/shm/gesnpx-bench-XXXXXX";
    if (!::mkdtemp(name.data())) {
      throw std::runtime_error("no folder in /dev/shm");
    }
    root_ = name;
  }
  ~MemoryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string Path(const char* name) const { return (root_ / name).string(); }
  std::string Root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

void BM_CreateAtrFile(benchmark::State& state) {
  const MemoryFolder folder;
  ModuleLoad load = LoadModule(GESNPX_MODULE_PATH);
  if (!load.module) {
    state.SkipWithError(load.error.c_str());
    return;
  }
  const auto create = load.module->Entry<AtrFileFunction>("CreateAtrFileWithDefaultAttributes");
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

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
