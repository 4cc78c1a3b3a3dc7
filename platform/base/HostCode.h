#pragma once

#include <type_traits>

// Calls into what the host installed: a presenter, the window observer, the window backend,
// the file system. The host's code may throw, and the frames that call it are often ones that
// cannot pass an exception on (a destructor, a noexcept call, a toolkit's event loop), so each
// such call answers as the call answers when it fails, and the host goes on.
template <typename Call>
std::invoke_result_t<Call&> CallHostCode(std::invoke_result_t<Call&> failure,
                                         Call&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return failure;
  }
}

// For the calls that answer nothing: the call is over, and that is all.
template <typename Call>
void CallHostCode(Call&& call) noexcept {
  try {
    call();
  } catch (...) {  // the host's failure ends its own call only
  }
}
