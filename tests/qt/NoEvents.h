#pragma once

#include "gesnpx/platform/window/WindowBackend.h"

// A dialog's events with nobody listening: for tests that only look at what a window shows.
class NoEvents : public DialogEvents {
 public:
  void TextChanged(UINT) override {}
  void ButtonClicked(UINT) override {}
  void KeyPressed(DialogKey) override {}
  void CloseRequested() override {}
};
