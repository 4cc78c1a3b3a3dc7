/*
 * Decodes UTF-8 one character at a time and builds conversions and escapes on that decoder.
 * ReadUtf8Character reports a fault instead of throwing: Utf8ToLatin1 stops at the first one,
 * while PrintableUtf8 writes the byte as an escape and goes on. The Latin-1 printers pass their
 * text through JsonText, so that EscapedText does the escaping. ChangeArrow stands apart: it asks
 * the user's locale once and keeps the answer.
 */
#include "Utf8.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "JsonText.h"

namespace {

// The shortest code point each length of sequence may carry.
constexpr std::array<char32_t, 5> kShortest{0, 0, 0x80, 0x800, 0x10000};

// Judges by the lead byte alone, with 0 for one that cannot start a sequence. 0xC0 and 0xF5 still
// get 2 and 4; ReadUtf8Character refuses them later.
std::size_t SequenceLength(unsigned char lead) {
  return lead < 0x80   ? 1
         : lead < 0xC0 ? 0
         : lead < 0xE0 ? 2
         : lead < 0xF0 ? 3
         : lead < 0xF8 ? 4
                       : 0;
}

std::string Hex(unsigned value, const char* format) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

}  // namespace

// The position must lie inside the text, as its byte is read unchecked. A fault has length 1, so
// that a caller can resume at the next byte.
Utf8Character ReadUtf8Character(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = SequenceLength(lead);
  if (length == 0) {
    return {lead, 1,
            lead < 0xC0 ? "a continuation byte with no lead byte" : "a byte UTF-8 never uses"};
  }
  // The shift keeps the lead's payload bits: for 0xC3 0xA9 the mask is 0x1F, and 3 followed by
  // 0x29 makes 0xE9.
  char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t next = 1; next < length; ++next) {
    if (at + next >= text.size() || (static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) {
      return {lead, 1, "a sequence cut short"};
    }
    code = (code << 6) | (static_cast<unsigned char>(text[at + next]) & 0x3F);
  }
  // 0xC0 0x80 decodes to 0, below the 0x80 that two bytes must reach.
  if (code < kShortest[length]) {
    return {code, 1, "an overlong form"};
  }
  if (code >= 0xD800 && code <= 0xDFFF) {
    return {code, 1, "a surrogate"};
  }
  if (code > 0x10FFFF) {
    return {code, 1, "a code point past U+10FFFF"};
  }
  return {code, length, nullptr};
}

std::variant<std::string, NotLatin1> Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character character = ReadUtf8Character(utf8, at);
    if (character.fault) {
      return NotLatin1{"the text is not UTF-8: " + std::string(character.fault) + " at byte " +
                       std::to_string(at + 1)};
    }
    if (character.code > 0xFF) {
      return NotLatin1{"the character " + Hex(character.code, "U+%04X") +
                       " has no byte in Latin-1, the character set of the attributes file"};
    }
    latin1 += static_cast<char>(character.code);
    at += character.length;
  }
  return latin1;
}

std::string EscapedText(std::string_view utf8) {
  // dump throws on text that is not UTF-8, so the text must be valid; the quotes it adds are cut
  // off.
  const std::string quoted = nlohmann::json(utf8).dump();
  return quoted.substr(1, quoted.size() - 2);
}

std::string EscapedLatin1(std::string_view latin1) {
  return EscapedText(JsonText(latin1));
}

std::string SingleQuotedLatin1(std::string_view latin1) {
  std::string quoted = "'";
  for (const char character : EscapedLatin1(latin1)) {
    if (character == '\'') {
      quoted += '\\';
    }
    quoted += character;
  }
  return quoted + "'";
}

std::string_view ChangeArrow() {
  // The locale is looked up, not set: the process's own stays the C library's default.
  static const bool utf8 = [] {
    const locale_t user = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (user == locale_t{}) {
      return false;  // a locale the system does not have: its characters are the C locale's
    }
    // Compared before freelocale, since the name belongs to the locale.
    const bool isUtf8 = std::strcmp(::nl_langinfo_l(CODESET, user), "UTF-8") == 0;
    ::freelocale(user);
    return isUtf8;
  }();
  return utf8 ? "\u2192" : "->";
}

// For the bytes a, 0xFF, b the run "a" is escaped, 0xFF becomes \xff, and "b" follows after the
// loop.
std::string PrintableUtf8(std::string_view text) {
  std::string printable;
  std::size_t run = 0;  // where the characters not yet escaped begin
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = ReadUtf8Character(text, at);
    if (character.fault) {
      printable += EscapedText(text.substr(run, at - run));
      printable += Hex(static_cast<unsigned char>(text[at]), "\\x%02x");
      run = at + 1;
    }
    at += character.length;
  }
  return printable + EscapedText(text.substr(run));
}
