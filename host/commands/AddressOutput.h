#pragma once

// What plchost validate and plchost rebuild share: how they print compiled addresses and
// messages, appending to the line being written.

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JsonWriter.h"
#include "MessageOutput.h"
#include "StandardOutput.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/records.h"

inline void AppendNumber(StandardOutput& out, std::uint64_t number) {
  std::array<char, 20> digits{};
  const auto [end, _] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  out.Append(std::string_view(digits.data(), end));
}

// Spaces after what was appended from start on, up to width, as std::left and std::setw pad.
inline void PadFrom(StandardOutput& out, std::size_t start, std::size_t width) {
  if (out.Size() - start < width) {
    out.Append(width - (out.Size() - start), ' ');
  }
}

// The five bytes as numbers to read: "255 9 0 99 3".
inline void AppendBytes(StandardOutput& out, const CompiledAddress& compiled) {
  const char* separator = "";
  for (const unsigned byte :
       {compiled.id, compiled.type, compiled.offsetHigh, compiled.offsetLow, compiled.bit}) {
    out.Append(separator);
    AppendNumber(out, byte);
    separator = " ";
  }
}

// The five bytes in JSON: [255,9,0,99,3].
inline void WriteCompiled(JsonWriter& json, const CompiledAddress& compiled) {
  json.BeginArray();
  for (const unsigned byte :
       {compiled.id, compiled.type, compiled.offsetHigh, compiled.offsetLow, compiled.bit}) {
    json.Number(byte);
  }
  json.EndArray();
}

// The messages as they follow a readable line: "  message: TEXT (style 0x30, help 0)".
inline void AppendReadableMessages(StandardOutput& out, const std::vector<ShownMessage>& messages,
                                   std::string_view label) {
  for (const ShownMessage& message : messages) {
    out.Append("  ");
    out.Append(label);
    out.Append(": ");
    out.Append(message.text);
    out.Append(MessageDetail(message.style, message.help).View());
  }
}
