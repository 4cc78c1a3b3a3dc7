#pragma once

// How plchost prints a message the module showed, in its readable lines and in JSON.

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "JsonWriter.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/messages/MessageBox.h"

// The messages the exports of one command show, answered OK and kept to print with its result;
// installed and read on plchost's one thread.
class MessageLog : public MessagePresenter {
 public:
  int Present(std::string_view text, UINT style, UINT help) override {
    messages_.push_back({std::string(text), style, help});
    return IDOK;
  }
  const std::vector<ShownMessage>& Messages() const noexcept { return messages_; }
  void Clear() noexcept { messages_.clear(); }

 private:
  std::vector<ShownMessage> messages_;
};

// What follows a message's text in a readable line: " (style 0x30, help 0)".
class MessageDetail {
 public:
  MessageDetail(UINT style, UINT help) noexcept {
    Add(" (style 0x");
    if (style < 0x10) {
      Add("0");
    }
    Number(style, 16);
    Add(", help ");
    Number(help, 10);
    Add(")");
  }
  std::string_view View() const noexcept { return {text_.data(), size_}; }

 private:
  void Add(std::string_view text) noexcept {
    for (const char character : text) {
      text_[size_++] = character;
    }
  }
  void Number(UINT number, int base) noexcept {
    size_ = static_cast<std::size_t>(
        std::to_chars(text_.data() + size_, text_.data() + text_.size(), number, base).ptr -
        text_.data());
  }

  std::array<char, 40> text_{};
  std::size_t size_ = 0;
};

// A message's members in the object open in json: "text":…,"style":…,"help":….
inline void WriteMessageMembers(JsonWriter& json, std::string_view text, UINT style, UINT help) {
  json.Key("text");
  json.Latin1(text);
  json.Key("style");
  json.Number(style);
  json.Key("help");
  json.Number(help);
}

// The messages in JSON: [{"text":…,"style":…,"help":…}, …].
inline void WriteMessages(JsonWriter& json, const std::vector<ShownMessage>& messages) {
  json.BeginArray();
  for (const ShownMessage& message : messages) {
    json.BeginObject();
    WriteMessageMembers(json, message.text, message.style, message.help);
    json.EndObject();
  }
  json.EndArray();
}
