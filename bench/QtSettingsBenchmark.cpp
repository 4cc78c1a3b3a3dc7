// The settings dialog on the Qt backend, offscreen, against the same on the headless backend:
// the time from the launch to the dialog's first exposed frame (when the script's first state
// is reported), and a whole launch that the user cancels with Escape. Each iteration runs both,
// so that the ratios compare like with like. Then typing and pasting a long text on Qt.
#include <benchmark/benchmark.h>
#include <stdlib.h>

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

namespace {

using Clock = std::chrono::steady_clock;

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

// 100,000 characters typed key by key, or pasted at once, into the timeout box, whose limit is
// the window model's default; the launch is cancelled with Escape after them. Typing keeps the
// whole limit's worth of characters and refuses the rest, each with a key press of its own.
void TypeOrPaste(benchmark::State& state, UserActionKind kind) {
  const MemoryFolder folder;
  const std::string file = WriteDefaultAtrFile(folder);
  const std::optional<LoadedModule> driver = LoadDriver(state);
  if (!driver) {
    return;
  }
  const auto launch = driver->Entry<LaunchFunction>("LaunchObject");
  constexpr std::size_t kCharacters = 100'000;
  constexpr UINT kTimeoutBox = 7003;
  const std::vector<UserAction> script{
      {kind, kTimeoutBox, std::string(kCharacters, '1'), 0, DialogKey::Enter},
      {UserActionKind::Key, 0, {}, 0, DialogKey::Escape}};
  QtScriptedBackend qt(script);
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  const CString path(file.c_str());
  double seconds = 0;
  for (auto _ : state) {
    seconds += Launch(qt, launch, path).whole;
  }
  state.counters["launch_s"] = seconds / static_cast<double>(state.iterations());
  state.counters["characters"] = static_cast<double>(kCharacters);
}
void BM_QtType100000Characters(benchmark::State& state) {
  TypeOrPaste(state, UserActionKind::Type);
}
void BM_QtPaste100000Characters(benchmark::State& state) {
  TypeOrPaste(state, UserActionKind::Paste);
}
BENCHMARK(BM_QtType100000Characters)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtPaste100000Characters)->Unit(benchmark::kMillisecond)->Iterations(3);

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
