#include "gesnpx/platform/messages/MessageBox.h"

#include <cstdio>

#include "gesnpx/platform/base/Contained.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constinit MessagePresenter* installed = nullptr;

// Without a presenter, each message is one line on standard error, answered OK.
int WriteToStandardError(std::string_view text, UINT style, UINT help) {
  std::fprintf(stderr, "message (style 0x%02x, help %u): %.*s\n", style, help,
               static_cast<int>(text.size()), text.data());
  return IDOK;
}

}  // namespace

MessagePresenter::~MessagePresenter() = default;

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) noexcept {
  MessagePresenter* previous = installed;
  installed = presenter;
  return previous;
}

int AfxMessageBox(LPCSTR text, UINT style, UINT help) {
  const std::string_view message = text ? text : "";
  if (installed) {
    // A presenter that throws showed no box: 0, as the framework answers then.
    return Contained(0, [&] { return installed->Present(message, style, help); });
  }
  return WriteToStandardError(message, style, help);
}

}  // namespace v1
}  // namespace gesnpx
