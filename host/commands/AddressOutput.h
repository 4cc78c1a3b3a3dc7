#pragma once

// What plchost validate and plchost rebuild share: their input lines and how they print texts
// and messages.

#include <array>
#include <cstdio>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "gesnpx/records.h"
#include "host/JsonText.h"
#include "platform/messages/MessageBox.h"

// One text per line; a line may end in CR LF.
inline std::vector<std::string> ReadLines(std::istream& input) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(input, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The five bytes as numbers: [255,9,0,99,3] in JSON, "255 9 0 99 3" to read.
inline nlohmann::ordered_json CompiledJson(const CompiledAddress& compiled) {
  return {compiled.id, compiled.type, compiled.offsetHigh, compiled.offsetLow, compiled.bit};
}

inline std::string BytesText(const CompiledAddress& compiled) {
  std::string text;
  for (const unsigned byte :
       {compiled.id, compiled.type, compiled.offsetHigh, compiled.offsetLow, compiled.bit}) {
    text += (text.empty() ? "" : " ") + std::to_string(byte);
  }
  return text;
}

// The messages as they follow a readable line: "  message: TEXT (style 0x30, help 0)".
inline std::string ReadableMessages(const std::vector<ShownMessage>& messages,
                                    std::string_view label) {
  std::string readable;
  for (const ShownMessage& message : messages) {
    std::array<char, 32> style{};
    std::snprintf(style.data(), style.size(), " (style 0x%02x, help %u)", message.style,
                  message.help);
    readable += "  ";
    readable += label;
    readable += ": " + message.text + style.data();
  }
  return readable;
}
