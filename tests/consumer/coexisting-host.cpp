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

static_assert(TRUE == 1 && FALSE == 0, "whichever header defined them, they mean 1 and 0");

int main() {
  const gesnpx::BOOL shown = TRUE;
  const gesnpx::CString text("coexists");
  const gesnpx::HWND none = nullptr;
  std::printf("%s %d %u %d\n", text.GetString(), shown, gesnpx::WM_COMMAND, none == nullptr);
  return 0;
}
