#pragma once

#include <string>

namespace gesnpx {
inline namespace v1 {

// The framework's messages for a data exchange that fails, shown with the exclamation icon.

inline constexpr const char* kIntegerExpected = "Enter a whole number.";

inline std::string IntegerOutOfRange(int minimum, int maximum) {
  return "Enter a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
         ".";
}

inline std::string TooManyCharacters(int count) {
  return "Enter no more than " + std::to_string(count) + " characters.";
}

}  // namespace v1
}  // namespace gesnpx
