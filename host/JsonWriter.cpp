#include "JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "JsonText.h"

namespace {

// Where the serializer writes: straight into the output's buffer.
class OutputAdapter final : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit OutputAdapter(StandardOutput& out) : out_(out) {}
  void write_character(char character) override { out_.Append(character); }
  void write_characters(const char* text, std::size_t length) override {
    out_.Append(std::string_view(text, length));
  }

 private:
  StandardOutput& out_;
};

// What the serializer writes unchanged: printable ASCII but the quote and the backslash.
bool NeedsNoEscape(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char character) {
    return character >= 0x20 && character < 0x7F && character != '"' && character != '\\';
  });
}

}  // namespace

JsonWriter::JsonWriter(StandardOutput& out)
    : out_(out), serializer_(std::make_shared<OutputAdapter>(out), ' ') {}

void JsonWriter::Key(std::string_view name) {
  Separate();
  out_.Append('"');
  out_.Append(name);
  out_.Append("\":");
  afterValue_ = false;
}

void JsonWriter::String(std::string_view utf8) {
  if (NeedsNoEscape(utf8)) {
    Plain(utf8);
    return;
  }
  text_.get_ref<std::string&>().assign(utf8);
  Escaped();
}

void JsonWriter::Latin1(std::string_view text) {
  if (NeedsNoEscape(text)) {
    Plain(text);  // ASCII, the same in UTF-8
    return;
  }
  std::string& utf8 = text_.get_ref<std::string&>();
  utf8.clear();
  AppendJsonText(utf8, text);
  Escaped();
}

void JsonWriter::Number(std::uint32_t number) {
  std::array<char, 10> digits{};
  const auto [end, _] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  Spelled(std::string_view(digits.data(), end));
}

void JsonWriter::Spelled(std::string_view json) {
  Separate();
  out_.Append(json);
  afterValue_ = depth_ > 0;
}

void JsonWriter::Plain(std::string_view text) {
  Separate();
  out_.Append('"');
  out_.Append(text);
  out_.Append('"');
  afterValue_ = depth_ > 0;
}

void JsonWriter::Open(char bracket) {
  Separate();
  out_.Append(bracket);
  ++depth_;
  afterValue_ = false;
}

void JsonWriter::Close(char bracket) {
  out_.Append(bracket);
  afterValue_ = --depth_ > 0;
}

void JsonWriter::Escaped() {
  Separate();
  serializer_.dump(text_, false, false, 0);
  afterValue_ = depth_ > 0;
}
