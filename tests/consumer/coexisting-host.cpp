// A host that includes a common library's header and every installed header of ours, in the
// order COMMON_FIRST says, and uses names of both; the build fails where they collide.
#if COMMON_FIRST
#include COMMON_HEADER
#include "all-headers.h"
#else
#include "all-headers.h"
#include COMMON_HEADER
#endif

#include <cstdio>

// The host's own names where ours once stood in the global namespace.
struct PlcDetailsRecord {
  int host;
};
struct AddressRecord {
  int host;
};
namespace atr {
constexpr int kHeaderSize = 0;
}
constexpr int kAddressTextSize = 0;
using PlcDetailsFunction = PlcDetailsRecord;
static_assert(sizeof(PlcDetailsFunction) + sizeof(AddressRecord) + atr::kHeaderSize +
                  kAddressTextSize ==
              2 * sizeof(int));
static_assert(sizeof(gesnpx::PlcDetailsRecord) > sizeof(PlcDetailsRecord));

int main() {
  // A library's TRUE and FALSE macros, given back after our headers, mean what ours do.
#ifdef TRUE
  static_assert(TRUE == gesnpx::BOOL{1} && FALSE == gesnpx::BOOL{0});
  const gesnpx::BOOL shown = TRUE;
#else
  const gesnpx::BOOL shown = gesnpx::TRUE;
#endif
  const gesnpx::CString text("coexists");
  const gesnpx::HWND none = nullptr;
  std::printf("%s %d %u %d\n", text.GetString(), shown, gesnpx::WM_COMMAND, none == nullptr);
  return 0;
}
