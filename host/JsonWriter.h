#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON written value by value onto the end of a text, with no document built. Each value goes
// through the serializer behind nlohmann::json::dump, so it reads byte for byte as dump()
// writes it; the writer adds only the brackets, the commas and the keys. Values outside any
// bracket stand alone, one document after another, as in JSON lines.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out);

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A key that needs no escaping: plain letters.
  void Key(std::string_view name);

  void String(std::string_view utf8);
  // An 8-bit text: each character becomes the Unicode character of the same number.
  void Latin1(std::string_view text);
  void Number(std::uint32_t number) { Value(Json(number)); }
  void Bool(bool value) { Value(Json(value)); }
  void Null() { Value(Json(nullptr)); }

 private:
  using Json = nlohmann::ordered_json;

  void Separate();
  void Open(char bracket);
  void Close(char bracket);
  void Value(const Json& value);

  std::string& out_;
  nlohmann::detail::serializer<Json> serializer_;
  Json text_ = "";  // every string, in one place that keeps its room
  int depth_ = 0;   // brackets open
  bool afterValue_ = false;
};
