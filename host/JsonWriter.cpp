#include "JsonWriter.h"

#include <array>
#include <charconv>

#include "JsonText.h"

namespace {

// What dump() writes unchanged: printable ASCII but the quote and the backslash. A table, as
// every character of every string is looked up.
constexpr auto kUnescaped = [] {
  std::array<bool, 256> unescaped{};
  for (int character = 0x20; character < 0x7F; ++character) {
    unescaped[static_cast<std::size_t>(character)] = character != '"' && character != '\\';
  }
  return unescaped;
}();

constexpr bool NeedsNoEscape(char character) {
  return kUnescaped[static_cast<unsigned char>(character)];
}

// The most characters a number takes.
constexpr std::size_t kLongestNumber = 20;

}  // namespace

bool JsonWriter::Plain(std::string_view text) {
  char* at = ValueAt(text.size() + 2);
  *at++ = '"';
  // Written past the end of the output, which counts only once Advance takes it.
  for (const char character : text) {
    if (!NeedsNoEscape(character)) {
      return false;
    }
    *at++ = character;
  }
  *at++ = '"';
  Ended(at);
  return true;
}

void JsonWriter::String(std::string_view utf8) {
  if (Plain(utf8)) {
    return;
  }
  text_.get_ref<std::string&>().assign(utf8);
  Spelled(text_.dump());
}

void JsonWriter::Latin1(std::string_view text) {
  if (Plain(text)) {
    return;  // ASCII, the same in UTF-8
  }
  std::string& utf8 = text_.get_ref<std::string&>();
  utf8.clear();
  AppendJsonText(utf8, text);
  Spelled(text_.dump());
}

void JsonWriter::Utf8Replacing(std::string_view bytes) {
  if (Plain(bytes)) {
    return;
  }
  text_.get_ref<std::string&>().assign(bytes);
  Spelled(text_.dump(-1, ' ', false, Json::error_handler_t::replace));
}

template <typename Integer>
void JsonWriter::WriteNumber(Integer number) {
  char* at = ValueAt(kLongestNumber);
  Ended(std::to_chars(at, at + kLongestNumber, number).ptr);
}

void JsonWriter::Number(std::uint64_t number) {
  WriteNumber(number);
}

void JsonWriter::SignedNumber(std::int64_t number) {
  WriteNumber(number);
}

void PrintJsonLine(const JsonWriter::Json& document) {
  StandardOutput out;
  JsonWriter(out).Document(document);
  out.EndLine();
}
