/*
 * Defines the module's state object and puts it back to its attach values.
 */
#include "module/ModuleState.h"

#include <string_view>

namespace {

constexpr std::string_view kInitialScratchText = "error_string";
// 12 characters and the closing NUL fill the 13 bytes exactly.
static_assert(kInitialScratchText.size() + 1 == ModuleState::kScratchTextSize);

}  // namespace

ModuleState theModuleState;

void ModuleState::Reset() noexcept {
  showMessages = 1;
  kInitialScratchText.copy(scratchText.data(), kInitialScratchText.size());
  // copy writes no terminator.
  scratchText[kInitialScratchText.size()] = '\0';
}
