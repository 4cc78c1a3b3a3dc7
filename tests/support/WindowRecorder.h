#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "gesnpx/platform/window/WindowObserver.h"

// Keeps everything the window observer hears, in order of kind.
class WindowRecorder : public WindowObserver {
 public:
  void StateReported(const DialogState& state) override { states.push_back(state); }
  void FocusMoved(UINT control) override { focusMoves.push_back(control); }
  void DialogClosed(long result) override { results.push_back(result); }
  void ScriptStopped(std::size_t action, ScriptStop reason, const DialogState& /*state*/) override {
    stops.push_back({action, reason});
  }

  std::vector<DialogState> states;
  std::vector<UINT> focusMoves;
  std::vector<long> results;
  // Where each script stopped, and why.
  std::vector<std::pair<std::size_t, ScriptStop>> stops;
};
