#pragma once

#include <string>
#include <string_view>

// An 8-bit text for JSON, appended to utf8: each character becomes the Unicode character of
// the same number.
inline void AppendJsonText(std::string& utf8, std::string_view text) {
  for (const char character : text) {
    const auto code = static_cast<unsigned char>(character);
    if (code < 0x80) {
      utf8 += character;
    } else {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
}

inline std::string JsonText(std::string_view text) {
  std::string utf8;
  AppendJsonText(utf8, text);
  return utf8;
}
