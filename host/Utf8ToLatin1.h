#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// What a UTF-8 text cannot become in 8-bit Latin-1: a character above U+00FF, or bytes that
// are no UTF-8 at all (code 0 then).
struct NoLatin1Byte {
  char32_t character;
};

// The Latin-1 bytes of a UTF-8 text: each character up to U+00FF becomes the byte of its number.
inline std::variant<std::string, NoLatin1Byte> Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      latin1 += static_cast<char>(lead);
      ++at;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > utf8.size()) {
      return NoLatin1Byte{0};
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t next = 1; next < length; ++next) {
      const auto byte = static_cast<unsigned char>(utf8[at + next]);
      if ((byte & 0xC0) != 0x80) {
        return NoLatin1Byte{0};
      }
      code = (code << 6) | (byte & 0x3F);
    }
    if (code > 0xFF) {
      return NoLatin1Byte{code};
    }
    latin1 += static_cast<char>(code);
    at += length;
  }
  return latin1;
}
