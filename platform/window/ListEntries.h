#pragma once

#include <string_view>

#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// The position of the list's first entry whose text is text, A to Z matching a to z; -1 for none.
int FindListEntry(const ListView& list, std::string_view text);

}  // namespace v1
}  // namespace gesnpx
