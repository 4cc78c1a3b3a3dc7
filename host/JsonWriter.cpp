#include "host/JsonWriter.h"

#include <algorithm>
#include <memory>

#include "host/JsonText.h"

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
  Value(text_);
}

void JsonWriter::Latin1(std::string_view text) {
  if (NeedsNoEscape(text)) {
    Plain(text);  // ASCII, the same in UTF-8
    return;
  }
  std::string& utf8 = text_.get_ref<std::string&>();
  utf8.clear();
  AppendJsonText(utf8, text);
  Value(text_);
}

void JsonWriter::Number(std::uint32_t number) {
  number_.get_ref<Json::number_unsigned_t&>() = number;
  Value(number_);
}

void JsonWriter::Bool(bool value) {
  bool_.get_ref<Json::boolean_t&>() = value;
  Value(bool_);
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

void JsonWriter::Value(const Json& value) {
  Separate();
  serializer_.dump(value, false, false, 0);
  afterValue_ = depth_ > 0;
}
