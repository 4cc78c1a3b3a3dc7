#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "StandardOutput.h"

// JSON written value by value onto the output, with no document built. A string that needs
// escaping goes through the serializer behind nlohmann::json::dump, so it reads byte for byte
// as dump() writes it; what has one spelling the writer writes itself: brackets, commas, keys,
// numbers, true, false, null, and strings that the serializer would copy unchanged, the most
// common by far. Values outside any bracket stand alone, one document after another, as in
// JSON lines.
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
  void Bool(bool value) { Spelled(value ? "true" : "false"); }
  void Null() { Spelled("null"); }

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
  void Spelled(std::string_view json);
  void Escaped();  // text_

  StandardOutput& out_;
  nlohmann::detail::serializer<Json> serializer_;
  Json text_ = "";  // every string that needs escaping; keeps its room from one to the next
  int depth_ = 0;   // brackets open
  bool afterValue_ = false;
};
