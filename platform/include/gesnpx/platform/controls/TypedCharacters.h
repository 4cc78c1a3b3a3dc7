#pragma once

// Which characters a key types into an edit box, whatever draws the box. Texts are Latin-1:
// every character is typed but the control characters (C0, DEL and C1), whose keys edit the
// text or do nothing, as Backspace and Ctrl+A do.
constexpr bool IsTypedIntoEditBox(char character) noexcept {
  const auto code = static_cast<unsigned char>(character);
  return !(code < 0x20 || (code >= 0x7F && code <= 0x9F));
}
