// One launch of the settings dialog that the user cancels at once, on the headless backend,
// against its floor: one read of the same attributes file. A launch opens the file twice (the
// look at what is there, which also tells whether it is this driver's, and the dialog's read),
// each holding the file's shared lock while it is open; BM_FileWorkOfALaunch does just that, with
// the same locks, through the same opens, so the difference is the dialog's own work, which
// BM_LaunchCancelInMemory measures alone: the same launch with the file served from memory.
// BM_LaunchAgainstRead times a launch and a read in turn, so that both meet the same load of the
// machine, and reports their ratio (reads_per_launch).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DriverLoad.h"
#include "MemoryFolder.h"
#include "attributes/PlcAttributes.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/file/FileSystem.h"
#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "support/MessageRecorder.h"

namespace {

// Every open, whatever its path, gives the one file held here; nothing reaches the system.
class FileInMemory : public FileSystem {
 public:
  explicit FileInMemory(const std::string& path) {
    std::ifstream(path, std::ios::binary)
        .read(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  }

  int OpenAt(int, const char*, int, std::uint32_t) override {
    position_ = 0;
    return kDescriptor;
  }
  int Fstat(int, FileStatus* status) override {
    *status = {};
    status->mode = S_IFREG | 0644;
    status->size = static_cast<FileOffset>(bytes_.size());
    return 0;
  }
  int Fcntl(int, int, int) override { return 0; }
  int Flock(int, int) override { return 0; }
  ssize_t Read(int, void* buffer, std::size_t count) override {
    const std::size_t given = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, given);
    position_ += given;
    return static_cast<ssize_t>(given);
  }
  int Close(int) override { return 0; }

 private:
  static constexpr int kDescriptor = 1000;
  std::array<char, 52> bytes_{};
  std::size_t position_ = 0;
};

// The driver loaded and a default file of its own, on a headless backend whose script presses
// Esc, with every message recorded.
class CancelledLaunches {
 public:
  explicit CancelledLaunches(benchmark::State& state) : driver_(LoadDriver(state)) {
    if (driver_) {
      launch_ = driver_->Entry<LaunchFunction>("LaunchObject");
    }
  }

  bool Ready() const noexcept { return launch_ != nullptr; }
  void Launch() const { launch_(path_); }
  const std::string& File() const noexcept { return file_; }
  const CString& Path() const noexcept { return path_; }
  bool ShowedAMessage() const { return !messages_.Messages().empty(); }

 private:
  MemoryFolder folder_;
  std::string file_ = WriteDefaultAtrFile(folder_);
  CString path_{file_.c_str()};
  std::optional<LoadedModule> driver_;
  LaunchFunction launch_ = nullptr;
  HeadlessBackend backend_{
      std::vector<UserAction>{{UserActionKind::Key, 0, {}, 0, DialogKey::Escape}}};
  MessageRecorder messages_;
  ScopedWindowBackend installed_{backend_};
  ScopedMessagePresenter presenter_{messages_};
};

void RunLaunchCancel(benchmark::State& state, bool inMemory) {
  const CancelledLaunches launches(state);
  if (!launches.Ready()) {
    return;
  }
  FileInMemory memory(launches.File());
  FileSystem system;  // the base class is the system's own calls
  const ScopedFileSystem files(inMemory ? static_cast<FileSystem&>(memory) : system);
  for (auto _ : state) {
    launches.Launch();
  }
  if (launches.ShowedAMessage()) {
    state.SkipWithError("the launch showed a message");
  }
}

void BM_LaunchCancel(benchmark::State& state) {
  RunLaunchCancel(state, false);
}
BENCHMARK(BM_LaunchCancel)->Repetitions(20)->MinTime(0.1)->ReportAggregatesOnly(true);

void BM_LaunchCancelInMemory(benchmark::State& state) {
  RunLaunchCancel(state, true);
}
BENCHMARK(BM_LaunchCancelInMemory)->Repetitions(20)->MinTime(0.1)->ReportAggregatesOnly(true);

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
  const auto matches = driver->Entry<AtrFileFunction>("IsAtrFileMatchingWithPLCDll");
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  const CString path(file.c_str());
  for (auto _ : state) {
    benchmark::DoNotOptimize(matches(path));
    CPlcAttributes record;
    benchmark::DoNotOptimize(record.Read(path));
  }
}
BENCHMARK(BM_FileWorkOfALaunch)->Repetitions(20)->MinTime(0.1)->ReportAggregatesOnly(true);

void BM_LaunchAgainstRead(benchmark::State& state) {
  const CancelledLaunches launches(state);
  if (!launches.Ready()) {
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration launching{};
  Clock::duration reading{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    launches.Launch();
    const Clock::time_point launched = Clock::now();
    CPlcAttributes record;
    benchmark::DoNotOptimize(record.Read(launches.Path()));
    reading += Clock::now() - launched;
    launching += launched - start;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["launch_us"] = std::chrono::duration<double, std::micro>(launching).count() / runs;
  state.counters["read_us"] = std::chrono::duration<double, std::micro>(reading).count() / runs;
  state.counters["reads_per_launch"] = std::chrono::duration<double>(launching).count() /
                                       std::chrono::duration<double>(reading).count();
}
BENCHMARK(BM_LaunchAgainstRead)->Repetitions(20)->MinTime(0.1)->ReportAggregatesOnly(true);

}  // namespace
