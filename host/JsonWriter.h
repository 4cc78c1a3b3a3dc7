#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "StandardOutput.h"

// Every JSON text plchost prints, written value by value onto the output with no document
// built. What has one spelling the writer writes itself: brackets, commas, keys, numbers,
// true, false, null, and strings that need no escaping, the most common by far; a string that
// needs escaping, and a whole document where a command has one, goes through
// nlohmann::json::dump, so that every text reads byte for byte as dump() writes it. Values
// outside any bracket stand alone, one document after another, as in JSON lines.
class JsonWriter {
 public:
  using Json = nlohmann::ordered_json;

  explicit JsonWriter(StandardOutput& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A key that needs no escaping: plain letters and digits. A literal key's length is known
  // where it is written, so that its copy is a few moves rather than a call.
  template <std::size_t Size>
  void Key(const char (&name)[Size]) {
    WrittenKey(Quoted(ValueAt(Size + 2), name, Size - 1));
  }
  void Key(std::string_view name) {
    WrittenKey(Quoted(ValueAt(name.size() + 3), name.data(), name.size()));
  }

  void String(std::string_view utf8);
  // An 8-bit text: each character becomes the Unicode character of the same number.
  void Latin1(std::string_view text);
  // Bytes that are UTF-8 but perhaps for a few, as a path may be: each byte that is not
  // becomes U+FFFD.
  void Utf8Replacing(std::string_view bytes);
  void Number(std::uint64_t number);
  void SignedNumber(std::int64_t number);
  void Bool(bool value) { value ? Spelled("true") : Spelled("false"); }
  void Null() { Spelled("null"); }
  void Document(const Json& document) { Spelled(document.dump()); }

 private:
  void Separate() {
    if (afterValue_) {
      out_.Append(',');
    }
  }
  // Writes text in quotes when no character of it needs escaping; false, with nothing
  // written, when one does. Checked as it is copied: the texts are short, and a copy of a
  // length known only here would be a call.
  bool Plain(std::string_view text);
  // Room for a value of at most size bytes, after the comma that a value after another takes;
  // the value is written through the pointer and handed back with Ended.
  char* ValueAt(std::size_t size) {
    char* at = out_.Room(size + 1);
    if (afterValue_) {
      *at++ = ',';
    }
    return at;
  }
  void Ended(char* end) {
    out_.Advance(end);
    afterValue_ = depth_ > 0;
  }
  template <typename Integer>
  void WriteNumber(Integer number);
  // size characters of text in quotes; where they end.
  static char* Quoted(char* at, const char* text, std::size_t size) {
    *at++ = '"';
    std::memcpy(at, text, size);
    at += size;
    *at++ = '"';
    return at;
  }
  void WrittenKey(char* end) {
    *end++ = ':';
    out_.Advance(end);
    afterValue_ = false;
  }
  void Open(char bracket) {
    Separate();
    out_.Append(bracket);
    ++depth_;
    afterValue_ = false;
  }
  void Close(char bracket) {
    out_.Append(bracket);
    afterValue_ = --depth_ > 0;
  }
  void Spelled(std::string_view json) {
    char* at = ValueAt(json.size());
    std::memcpy(at, json.data(), json.size());
    Ended(at + json.size());
  }
  // A literal, copied at its known length.
  template <std::size_t Size>
  void Spelled(const char (&json)[Size]) {
    char* at = ValueAt(Size - 1);
    std::memcpy(at, json, Size - 1);
    Ended(at + Size - 1);
  }

  StandardOutput& out_;
  Json text_ = "";  // every string that needs escaping; keeps its room from one to the next
  int depth_ = 0;   // brackets open
  bool afterValue_ = false;
};

// A whole document on a line of its own on standard output.
void PrintJsonLine(const JsonWriter::Json& document);
