#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/StandardOutput.h"

// JSON written value by value onto the output, with no document built. Each value goes through
// the serializer behind nlohmann::json::dump, so it reads byte for byte as dump() writes it;
// the writer adds only the brackets, the commas and the keys, and copies as they are the
// strings that the serializer would copy unchanged, the most common by far. Values outside any
// bracket stand alone, one document after another, as in JSON lines.
class JsonWriter {
 public:
  explicit JsonWriter(StandardOutput& out);

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A key that needs no escaping: plain letters.
  void Key(std::string_view name);

  void String(std::string_view utf8);
  // An 8-bit text: each character becomes the Unicode character of the same number.
  void Latin1(std::string_view text);
  void Number(std::uint32_t number);
  void Bool(bool value);
  void Null() { Value(null_); }

 private:
  using Json = nlohmann::ordered_json;

  void Separate() {
    if (afterValue_) {
      out_.Append(',');
    }
  }
  void Plain(std::string_view text);  // a string that needs no escaping
  void Open(char bracket);
  void Close(char bracket);
  void Value(const Json& value);

  StandardOutput& out_;
  nlohmann::detail::serializer<Json> serializer_;
  // One value of each kind, set in place for each value written: no value is built.
  Json text_ = "";  // keeps its room from string to string
  Json number_ = 0u;
  Json bool_ = false;
  Json null_;
  int depth_ = 0;  // brackets open
  bool afterValue_ = false;
};
