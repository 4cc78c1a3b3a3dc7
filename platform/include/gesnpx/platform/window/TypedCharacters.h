#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "gesnpx/platform/base/Export.h"

namespace gesnpx {
inline namespace v1 {

// What an edit box may hold, whatever draws the box: one rule for typing, pasting and the
// values a host sets. Texts are Latin-1.

// Which characters a key types into an edit box: every character but the control characters
// (C0, DEL and C1), whose keys edit the text or do nothing, as Backspace and Ctrl+A do.
constexpr bool IsTypedIntoEditBox(char character) noexcept {
  const auto code = static_cast<unsigned char>(character);
  return !(code < 0x20 || (code >= 0x7F && code <= 0x9F));
}

// What a paste puts into a single-line box: the text up to its first line break, without the
// characters that no key types.
GESNPX_API std::string PastedIntoEditBox(std::string_view pasted);
// Its two steps, for a box that checks the line between them: the text up to its first line
// break (a carriage return or line feed, which no other character of UTF-8 holds either), and
// a text without the characters that no key types.
GESNPX_API std::string_view PastedLine(std::string_view pasted) noexcept;
GESNPX_API std::string WithoutUntypedCharacters(std::string_view text);

// Where the first character of a text is that no key types; npos when a box can hold it all.
GESNPX_API std::size_t FirstUntypedCharacter(std::string_view text) noexcept;

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
