#pragma once

#include <array>
#include <cstddef>

// The scratch text that every conversion of the parse receives; the module never reads it.
inline constexpr std::size_t kScratchTextSize = 13;
extern std::array<char, kScratchTextSize> scratchText;

// Gives it its value at load; a reload may find the image as the last one left it.
void ResetScratchText() noexcept;
