// The settings dialog on the Qt backend, offscreen, against the same on the headless backend:
// the time from the launch to the dialog's first exposed frame (when the script's first state
// is reported), and a whole launch that the user cancels with Escape. Each iteration runs both,
// so that the ratios compare like with like. Then the time of one typed key at lengths of text
// up to the box's limit.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DriverLoad.h"
#include "MemoryFolder.h"
#include "gesnpx/exports.h"
#include "gesnpx/host.h"
#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"
#include "support/MessageRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kTypedKeys = 100;  // the keys typed after a text, for the time of one

// Notes when the dialog first showed its state.
class FirstState : public WindowObserver {
 public:
  void StateReported(const DialogState&) override {
    if (!seen) {
      seen = Clock::now();
    }
  }
  void FocusMoved(UINT) override {}
  void DialogClosed(long) override {}
  std::optional<Clock::time_point> seen;
};

struct Timing {
  double toFirstState = 0;  // seconds
  double whole = 0;
};

Timing Launch(WindowBackend& backend, LaunchFunction launch, const CString& path) {
  FirstState observer;
  const ScopedWindowObserver watching(observer);
  const ScopedWindowBackend installed(backend);
  const Clock::time_point start = Clock::now();
  launch(path);
  const Clock::time_point end = Clock::now();
  const auto seconds = [](Clock::duration span) {
    return std::chrono::duration<double>(span).count();
  };
  return {seconds(observer.seen.value_or(end) - start), seconds(end - start)};
}

void BM_QtAgainstHeadless(benchmark::State& state) {
  const MemoryFolder folder;
  const std::string file = WriteDefaultAtrFile(folder);
  const std::optional<LoadedModule> driver = LoadDriver(state);
  if (!driver) {
    return;
  }
  const auto launch = driver->Entry<LaunchFunction>("LaunchObject");
  const std::vector<UserAction> escape{{UserActionKind::Key, 0, {}, 0, DialogKey::Escape}};
  QtScriptedBackend qt(escape);
  HeadlessBackend headless(escape);
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  const CString path(file.c_str());
  Timing qtTotal;
  Timing headlessTotal;
  for (auto _ : state) {
    const Timing onQt = Launch(qt, launch, path);
    const Timing onHeadless = Launch(headless, launch, path);
    qtTotal.toFirstState += onQt.toFirstState;
    qtTotal.whole += onQt.whole;
    headlessTotal.toFirstState += onHeadless.toFirstState;
    headlessTotal.whole += onHeadless.whole;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["qt_first_frame_ms"] = qtTotal.toFirstState / runs * 1e3;
  state.counters["qt_launch_ms"] = qtTotal.whole / runs * 1e3;
  state.counters["first_frame_ratio"] = qtTotal.toFirstState / headlessTotal.toFirstState;
  state.counters["launch_ratio"] = qtTotal.whole / headlessTotal.whole;
}
BENCHMARK(BM_QtAgainstHeadless)->Repetitions(5)->MinTime(0.5)->ReportAggregatesOnly(true);

// A key typed into the timeout box at a length of text the box holds, up to the window model's
// default limit: the goal is a person's key answered within one frame, 16 ms, at any length.
// Each iteration runs a launch that pastes the text and types keys after it, and one that only
// pastes it; the difference over the keys is the time of one key.
void BM_QtKeyAtLength(benchmark::State& state) {
  const MemoryFolder folder;
  const std::string file = WriteDefaultAtrFile(folder);
  const std::optional<LoadedModule> driver = LoadDriver(state);
  if (!driver) {
    return;
  }
  const auto launch = driver->Entry<LaunchFunction>("LaunchObject");
  constexpr UINT kTimeoutBox = 7003;
  const UserAction paste{UserActionKind::Paste, kTimeoutBox,
                         std::string(static_cast<std::size_t>(state.range(0)), '1'), 0,
                         DialogKey::Enter};
  const UserAction type{UserActionKind::Type, kTimeoutBox, std::string(kTypedKeys, '2'), 0,
                        DialogKey::Enter};
  const UserAction escape{UserActionKind::Key, 0, {}, 0, DialogKey::Escape};
  QtScriptedBackend typing({paste, type, escape});
  QtScriptedBackend pasting({paste, escape});
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  const CString path(file.c_str());
  // On a busy machine the wall clock counts the waits for a processor; the processor time of
  // the process is the work itself.
  const auto processorSeconds = [] {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  };
  double typed = 0;
  double pasted = 0;
  double typedProcessor = 0;
  double pastedProcessor = 0;
  for (auto _ : state) {
    double before = processorSeconds();
    typed += Launch(typing, launch, path).whole;
    typedProcessor += processorSeconds() - before;
    before = processorSeconds();
    pasted += Launch(pasting, launch, path).whole;
    pastedProcessor += processorSeconds() - before;
  }
  const double keys = static_cast<double>(state.iterations()) * static_cast<double>(kTypedKeys);
  state.counters["key_ms"] = (typed - pasted) / keys * 1e3;
  state.counters["key_cpu_ms"] = (typedProcessor - pastedProcessor) / keys * 1e3;
}
BENCHMARK(BM_QtKeyAtLength)
    ->Arg(0)
    ->Arg(4'096)
    ->Arg(kDefaultTextLimit - static_cast<int>(kTypedKeys))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
