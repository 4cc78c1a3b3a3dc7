#include "host/JsonWriter.h"

#include "host/JsonText.h"

JsonWriter::JsonWriter(std::string& out)
    : out_(out), serializer_(nlohmann::detail::output_adapter<char>(out), ' ') {}

void JsonWriter::Key(std::string_view name) {
  Separate();
  out_ += '"';
  out_ += name;
  out_ += "\":";
  afterValue_ = false;
}

void JsonWriter::String(std::string_view utf8) {
  text_.get_ref<std::string&>().assign(utf8);
  Value(text_);
}

void JsonWriter::Latin1(std::string_view text) {
  std::string& utf8 = text_.get_ref<std::string&>();
  utf8.clear();
  AppendJsonText(utf8, text);
  Value(text_);
}

void JsonWriter::Separate() {
  if (afterValue_) {
    out_ += ',';
  }
}

void JsonWriter::Open(char bracket) {
  Separate();
  out_ += bracket;
  ++depth_;
  afterValue_ = false;
}

void JsonWriter::Close(char bracket) {
  out_ += bracket;
  afterValue_ = --depth_ > 0;
}

void JsonWriter::Value(const Json& value) {
  Separate();
  serializer_.dump(value, false, false, 0);
  afterValue_ = depth_ > 0;
}
