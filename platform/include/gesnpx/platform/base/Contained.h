#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <type_traits>

#include "gesnpx/platform/base/FrameworkNames.h"

namespace gesnpx {
inline namespace v1 {

// Keeps a C++ exception from crossing into frames that cannot take one: the host's, which call
// the module's exports and entry point, and those from which the platform calls what the host
// installed (a presenter, the window observer, the window backend, the file system), often a
// destructor, a noexcept call or a toolkit's event loop. Whatever escapes the call makes it
// answer as it answers when it fails, and the caller goes on.
template <typename Call>
std::invoke_result_t<Call&> Contained(std::invoke_result_t<Call&> failure, Call&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return failure;
  }
}

// For the calls that answer nothing: an exception ends the call, and that is all.
template <typename Call>
void Contained(Call&& call) noexcept {
  try {
    call();
  } catch (...) {  // nothing may leave for the caller
  }
}

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
