// plchost settings FILE --backend qt on a real X display (Xvfb with openbox), as a user starts
// it: the time from the launch of the process to its dialog's window on screen in the frame
// that the window manager put around it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "MemoryFolder.h"
#include "WindowOnScreen.h"
#include "xdisplay/ChildProcess.h"
#include "xdisplay/XSession.h"

namespace {

using namespace std::chrono_literals;

void BM_RealDisplayLaunchToWindow(benchmark::State& state) {
  std::string why;
  std::optional<XSession> session = XSession::Start(why);
  if (!session) {
    state.SkipWithError(("no real display: " + why).c_str());
    return;
  }
  std::optional<WindowOnScreen> watch = WindowOnScreen::Watch(session->Display());
  if (!watch) {
    state.SkipWithError(("cannot watch the display " + session->Display()).c_str());
    return;
  }
  const MemoryFolder folder;
  const std::string file = WriteDefaultAtrFile(folder);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t host = Spawn({GESNPX_PLCHOST_PATH, "settings", file, "--backend", "qt"},
                             {"DISPLAY=" + session->Display(), "QT_QPA_PLATFORM=xcb"});
    const auto shown = host < 0 ? std::nullopt : watch->Wait(host, 30s);
    Stop(host);
    if (!shown) {
      state.SkipWithError("the dialog's window did not come on screen");
      return;
    }
    const double seconds = std::chrono::duration<double>(*shown - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["launch_to_window_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_RealDisplayLaunchToWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
