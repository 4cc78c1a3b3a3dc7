/*
 * Holds the shared scratch buffer, zeroed until ResetScratchText fills it.
 */
#include "address/ScratchText.h"

#include <string_view>

namespace {

constexpr std::string_view kInitialText = "error_string";
// The 12 characters and their NUL fill the 13 bytes exactly.
static_assert(kInitialText.size() + 1 == kScratchTextSize);

}  // namespace

std::array<char, kScratchTextSize> scratchText{};

void ResetScratchText() noexcept {
  kInitialText.copy(scratchText.data(), kInitialText.size());
  scratchText[kInitialText.size()] = '\0';
}
