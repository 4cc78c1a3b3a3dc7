#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// One character read from a UTF-8 text, or why the bytes there are none: RFC 3629 takes only
// the shortest form of each code point, no surrogate and nothing past U+10FFFF.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 1;       // the bytes it takes, or 1 where it is faulty
  const char* fault = nullptr;  // what is wrong there, as a person reads it
};

Utf8Character ReadUtf8Character(std::string_view text, std::size_t at);

// What a UTF-8 text cannot become in 8-bit Latin-1, as a person reads it.
struct NotLatin1 {
  std::string reason;
};

// The Latin-1 bytes of a UTF-8 text: each character up to U+00FF becomes the byte of its
// number; a text that is not UTF-8 or holds a character above U+00FF is refused.
std::variant<std::string, NotLatin1> Utf8ToLatin1(std::string_view utf8);

// A UTF-8 text as atr show prints one, inside the quotes of a JSON string: its control
// characters, the quote and the backslash escaped, so that it stays on one line.
std::string EscapedText(std::string_view utf8);

// An 8-bit text, its characters those of Latin-1, as EscapedText prints it.
std::string EscapedLatin1(std::string_view latin1);

// An 8-bit text in single quotes, escaped as EscapedLatin1 escapes it and the single quote
// too, so that both quotes read alike and a line splits at its quotes: 'A\'B', 'a\"b'.
std::string SingleQuotedLatin1(std::string_view latin1);

// "→" where the characters of the user's locale (LC_ALL, LC_CTYPE, LANG) are UTF-8, "->"
// elsewhere, as under LC_ALL=C.
std::string_view ChangeArrow();

// Any text for a line of its own: escaped as EscapedText does, the bytes that are not UTF-8
// as \xNN.
std::string PrintableUtf8(std::string_view text);
