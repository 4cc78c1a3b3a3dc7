#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What the module keeps from one call to the next. The address entry points hand it to the
// codec; nothing else reads it.
struct ModuleState {
  static constexpr std::size_t kScratchTextSize = 13;

  // The codec's message switch: 1 from attach, 0 for good once a silent entry point has run.
  std::uint8_t showMessages = 1;
  // The scratch text that every conversion of a parse receives; the module never reads it.
  std::array<char, kScratchTextSize> scratchText{};

  // The state at attach; a reload may find the image as the last one left it.
  void Reset() noexcept;
};

// The one module object, reached directly: every address call reads it.
extern ModuleState theModuleState;
inline ModuleState& TheModule() noexcept {
  return theModuleState;
}
