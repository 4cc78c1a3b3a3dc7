/*
 * Searches a class's message table first and then its bases, so a derived class's entry hides an
 * inherited one.
 */
#include "gesnpx/platform/window/MessageMap.h"
#include "window/MessageLookup.h"

namespace gesnpx {
inline namespace v1 {

const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                         UINT id) noexcept {
  for (; map; map = map->base) {
    for (const AFX_MSGMAP_ENTRY& entry : map->entries) {
      const bool command = message == WM_COMMAND && entry.code == code && entry.id == id;
      // Code and id count for WM_COMMAND only; WM_HELP matches by message alone.
      if (entry.message == message && (message != WM_COMMAND || command)) {
        return &entry;
      }
    }
  }
  return nullptr;
}

}  // namespace v1
}  // namespace gesnpx
