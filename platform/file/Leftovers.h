#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "file/SaveTarget.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// How the name of each new file that a save makes beside its target begins: a dot, the
// target's name (or its start), a dot and the marker "~gesnpx-". kRandomDigits random
// hexadecimal digits follow.
std::string NewFilePrefix(const SaveTarget& target);
inline constexpr std::size_t kRandomDigits = 16;
inline constexpr std::string_view kRandomDigitSet = "0123456789abcdef";

// Removes the new files of saves of the target that were killed before they could rename or
// remove them: the regular files of such names on which no lock of any kind is held. A file of
// a save still running, whatever process namespace it runs in, one that another program
// holds locked, or one of any other name, stays.
void RemoveLeftovers(FileSystem& system, const SaveTarget& target);

}  // namespace v1
}  // namespace gesnpx
