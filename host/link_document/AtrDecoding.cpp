/*
 * Decodes the bytes of an attributes file into named fields and ID records, and renders them as
 * JSON or as aligned lines. DecodeAtrFile first has the length and record count checked, then
 * walks kLinkFields and the records; the helpers rely on that check and read without bounds tests.
 * Each field gets its JSON value and its readable text together, so Json and Readable only lay out
 * what is already decoded.
 */
#include "link_document/AtrDecoding.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "JsonText.h"
#include "gesnpx/atr_format.h"
#include "link_document/LinkFields.h"

namespace {

using Json = nlohmann::ordered_json;

// A text field as the module reads it, as UTF-8.
std::string TextOf(std::span<const std::uint8_t> field) {
  // Needs at least kTextFieldSize bytes in the span; callers may pass one that runs on to the end
  // of the file.
  return JsonText(atr::TextOfField(field.first<atr::kTextFieldSize>().data()));
}

DecodedField Decode(std::span<const std::uint8_t> file, const LinkField& field) {
  DecodedField decoded{std::string(field.key), std::string(field.label), nullptr, {}};
  const std::uint8_t code = file[field.offset];
  switch (field.kind) {
    case LinkKind::kByte:
      decoded.value = code;
      decoded.readable = std::to_string(code);
      break;
    case LinkKind::kWord: {
      // Low byte first: 0x2C followed by 0x01 gives 300.
      const unsigned word = code | static_cast<unsigned>(file[field.offset + 1] << 8);
      decoded.value = word;
      decoded.readable = std::to_string(word);
      break;
    }
    case LinkKind::kBytes: {
      const auto bytes = file.subspan(field.offset, atr::kReservedSize);
      decoded.value = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
      for (const std::uint8_t byte : bytes) {
        decoded.readable.append(decoded.readable.empty() ? "" : " ").append(std::to_string(byte));
      }
      break;
    }
    case LinkKind::kText:
      decoded.value = TextOf(file.subspan(field.offset));
      // Taken from the JSON value, so the readable text has the same quotes and escapes.
      decoded.readable = decoded.value.dump();
      break;
    case LinkKind::kChoice: {
      // Starts as a code without a known choice, with a null value; a match below replaces the
      // value and the readable text, as in "9600 (code 3)".
      decoded.value = {{"code", code}, {"value", nullptr}};
      decoded.readable =
          "code " + std::to_string(code) + ", no " + std::string(field.noun) + " of this driver";
      for (const gesnpx::SerialCode& choice : field.choices) {
        if (choice.code == code) {
          decoded.value["value"] = choice.text;
          decoded.readable = std::string(choice.text) + " (" + std::string(field.before) +
                             std::to_string(code) + ")";
        }
      }
      break;
    }
    case LinkKind::kTenths: {
      std::array<char, 32> seconds{};
      // Whole-number arithmetic: code 25 prints as "2.5 s", and the JSON value is 2.5.
      std::snprintf(seconds.data(), seconds.size(), "%u.%u s", code / 10u, code % 10u);
      decoded.value = {{"code", code}, {"value", code / 10.0}};
      decoded.readable = std::string(seconds.data()) + " (" + std::to_string(code) + " tenths)";
      break;
    }
  }
  return decoded;
}

}  // namespace

std::optional<DecodedAtrFile> DecodeAtrFile(std::span<const std::uint8_t> file) {
  // Must come before any other read, as the offsets used below are valid only in a complete file.
  const std::optional<std::size_t> count = atr::CompleteIdCount(file);
  if (!count) {
    return std::nullopt;
  }
  DecodedAtrFile decoded;
  for (const LinkField& field : kLinkFields) {
    decoded.fields.push_back(Decode(file, field));
  }
  for (std::size_t index = 0; index < *count; ++index) {
    const auto record = file.subspan(atr::IdRecordOffset(index), atr::kIdRecordSize);
    // The slot is the number stored in the record, which need not follow the record's position.
    decoded.ids.push_back({record[atr::kIdSlot], TextOf(record.subspan(atr::kIdText))});
  }
  return decoded;
}

Json DecodedAtrFile::Json() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const DecodedField& field : fields) {
    json[field.key] = field.value;
  }
  // Created as an array, so that a file without ID records gives [] and not null.
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (const DecodedId& id : ids) {
    records.push_back({{"slot", id.slot}, {"text", id.text}});
  }
  json[std::string(kIdsMember)] = std::move(records);
  return json;
}

std::string DecodedAtrFile::Readable() const {
  constexpr std::size_t kNameColumn = 14;
  std::string lines;
  const auto line = [&lines](const std::string& name, const std::string& value) {
    // Pads to column 14: "parity" gets 8 spaces. Capping the length at 13 leaves at least one
    // space after a long name and keeps the unsigned subtraction from wrapping.
    lines += name + std::string(kNameColumn - std::min(name.size(), kNameColumn - 1), ' ') + value +
             '\n';
  };
  for (const DecodedField& field : fields) {
    line(field.label, field.readable);
  }
  for (const DecodedId& id : ids) {
    line("ID " + std::to_string(id.slot), nlohmann::ordered_json(id.text).dump());
  }
  return lines;
}
