#pragma once

#include <type_traits>

// Every export and the entry point run their body through here. The host's frames know nothing
// of C++ exceptions, so whatever escapes a body (a throwing message presenter, an allocation
// that failed) becomes the export's answer for failure instead of ending the host.
template <typename Body>
std::invoke_result_t<Body&> AtBoundary(std::invoke_result_t<Body&> failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// For the exports that answer nothing: an exception ends the call, and that is all.
template <typename Body>
void AtBoundary(Body&& body) noexcept {
  try {
    body();
  } catch (...) {  // nothing may leave for the host
  }
}
