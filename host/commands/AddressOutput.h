#pragma once

// What plchost validate and plchost rebuild share: their input lines and how they print texts
// and messages.

#include <array>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "JsonText.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/records.h"

// The lines of standard input, one text per line; a line may end in CR LF. Throws, naming the
// command, when the input cannot be read or a line holds a NUL byte, which would cut the text
// short on its way to the module.
inline std::vector<std::string> ReadInputLines(std::string_view command) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(std::cin, line);) {
    if (line.find('\0') != std::string::npos) {
      throw std::runtime_error(std::string(command) + ": line " + std::to_string(lines.size() + 1) +
                               ": holds a NUL byte");
    }
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(std::move(line));
  }
  // std::cin reads through stdin, which keeps the error that ended the reading.
  if (std::cin.bad() || std::ferror(stdin)) {
    throw std::runtime_error(std::string(command) + ": cannot read standard input");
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
