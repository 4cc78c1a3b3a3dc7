#pragma once

// plchost's own reading of an attributes file: each field by the name a person knows it by,
// the settings beside their codes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct DecodedField {
  std::string key;    // its member in JSON
  std::string label;  // its name in a readable line
  nlohmann::ordered_json value;
  std::string readable;  // what follows the label
};

struct DecodedId {
  unsigned slot;
  std::string text;  // UTF-8
};

struct DecodedAtrFile {
  std::vector<DecodedField> fields;  // in file order
  std::vector<DecodedId> ids;        // in file order

  nlohmann::ordered_json Json() const;
  // "baud rate     9600 (code 3)", one line each, ending in a newline.
  std::string Readable() const;
};

// Nothing when the file is shorter than its header or its ID records, or announces more ID
// records than the format allows.
std::optional<DecodedAtrFile> DecodeAtrFile(std::span<const std::uint8_t> file);
