#pragma once

#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/MessageMap.h"

namespace gesnpx {
inline namespace v1 {

// The first entry for a message, in the table or else in its bases; nullptr for none.
const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                         UINT id) noexcept;

}  // namespace v1
}  // namespace gesnpx
