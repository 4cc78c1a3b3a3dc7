#include "gesnpx/platform/help/Help.h"

#include <cstdio>

#include "gesnpx/platform/base/Contained.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constinit HelpPresenter* installed = nullptr;

// Without a presenter, each request is one line on standard error.
void WriteToStandardError(std::string_view file, UINT command, DWORD_PTR data) {
  std::fprintf(stderr, "help (command %u, context 0x%lx): %.*s\n", command,
               static_cast<unsigned long>(data), static_cast<int>(file.size()), file.data());
}

}  // namespace

HelpPresenter::~HelpPresenter() = default;

HelpPresenter* SetHelpPresenter(HelpPresenter* presenter) noexcept {
  HelpPresenter* previous = installed;
  installed = presenter;
  return previous;
}

BOOL WinHelpA(HWND /*window*/, LPCSTR file, UINT command, DWORD_PTR data) {
  const std::string_view path = file ? file : "";
  if (!installed) {
    WriteToStandardError(path, command, data);
    return TRUE;
  }
  // A presenter that throws started no help: FALSE, as the engine answers then.
  return Contained(FALSE, [&] {
    installed->Open(path, command, data);
    return TRUE;
  });
}

}  // namespace v1
}  // namespace gesnpx
