#include "JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "JsonText.h"

namespace {

// What dump() writes unchanged: printable ASCII but the quote and the backslash.
bool NeedsNoEscape(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char character) {
    return character >= 0x20 && character < 0x7F && character != '"' && character != '\\';
  });
}

}  // namespace

void JsonWriter::String(std::string_view utf8) {
  if (NeedsNoEscape(utf8)) {
    Plain(utf8);
    return;
  }
  text_.get_ref<std::string&>().assign(utf8);
  Spelled(text_.dump());
}

void JsonWriter::Latin1(std::string_view text) {
  if (NeedsNoEscape(text)) {
    Plain(text);  // ASCII, the same in UTF-8
    return;
  }
  std::string& utf8 = text_.get_ref<std::string&>();
  utf8.clear();
  AppendJsonText(utf8, text);
  Spelled(text_.dump());
}

void JsonWriter::Number(std::uint64_t number) {
  std::array<char, 20> digits{};
  const auto [end, _] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  Spelled(std::string_view(digits.data(), end));
}

void JsonWriter::SignedNumber(std::int64_t number) {
  std::array<char, 20> digits{};
  const auto [end, _] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  Spelled(std::string_view(digits.data(), end));
}

void PrintJsonLine(const JsonWriter::Json& document) {
  StandardOutput out;
  JsonWriter(out).Document(document);
  out.EndLine();
}
