/*
 * Reads a link document in JSON and turns it into values for the fields of the settings dialog.
 * ReadLinkJson loads a bounded number of bytes, parses them and passes the members one by one to a
 * Reader, which checks them and gathers the values. The first error ends the reading and is
 * returned in place of the values, so a caller gets no partial result. A header member that is
 * absent sets nothing, and members without a dialog field are checked but not applied.
 */
#include "link_document/LinkJson.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "OpenedFile.h"
#include "Utf8.h"
#include "gesnpx/atr_format.h"
#include "link_document/LinkFields.h"

namespace {

using Json = nlohmann::ordered_json;

// 2 to the power of 20, or 1048576; the message below spells the number out, so change both
// together.
constexpr std::size_t kLongestDocument = std::size_t{1} << 20;
constexpr std::string_view kTooLong = "longer than 1048576 bytes, the most --from reads";

bool IsWhole(const Json& json, unsigned most) {
  // Refuses -1 and 3.0, which the parser does not store as unsigned numbers. Comparing in 64 bits
  // keeps a huge number from wrapping into the range.
  return json.is_number_unsigned() && json.get<std::uint64_t>() <= most;
}

// Gathers values over the calls for one document. Once error is set it stays, and the loops here
// and in ReadLinkJson stop on it.
struct Reader {
  std::string origin;  // "--from link.json"
  std::vector<FieldValue> boxes;
  std::vector<FieldValue> last;  // the default ID
  std::optional<FieldError> error;

  void Wrong(const std::string& member, const std::string& reason) {
    if (!error) {
      error = FieldError{origin + ": " + PrintableUtf8(member) + ": " + reason};
    }
  }

  // A text the file would keep only up to a NUL is refused, as --do and --set refuse one.
  bool WithoutNul(const std::string& member, std::string_view utf8) {
    if (utf8.find('\0') != std::string_view::npos) {
      Wrong(member, "holds a NUL character");
    }
    // Also false when an earlier error stands, so a caller need not test for that separately.
    return !error;
  }

  void Set(const std::string& member, std::string_view field, std::string_view utf8) {
    if (!WithoutNul(member, utf8)) {
      return;
    }
    // The member becomes part of the origin, so a refusal now or when the dialog runs can point to
    // its place in the document.
    auto made = MakeFieldValue(field, utf8, origin + ": " + member);
    if (auto* refused = std::get_if<FieldError>(&made)) {
      error = error ? error : *refused;
      return;
    }
    (field == "default-id" ? last : boxes).push_back(std::get<FieldValue>(std::move(made)));
  }

  // A {"code", "value"} object: only these members, code a byte, value as valueFits says.
  template <typename Fits>
  bool CodeAndValue(const std::string& key, const Json& json, Fits valueFits, const char* what) {
    // Checks the members that are there, not that both are; callers test for the one they need.
    if (!json.is_object()) {
      Wrong(key, "not an object with \"code\" and \"value\"");
      return false;
    }
    for (const auto& [name, inner] : json.items()) {
      if (name == "code" && !IsWhole(inner, 255)) {
        Wrong(key + ".code", "not a whole number from 0 to 255");
        return false;
      }
      if (name == "value" && !valueFits(inner)) {
        Wrong(key + ".value", what);
        return false;
      }
      if (name != "code" && name != "value") {
        Wrong(key + "." + name, "no such member");
        return false;
      }
    }
    return true;
  }

  void Read(const LinkField& member, const Json& json) {
    const std::string key(member.key);
    switch (member.kind) {
      case LinkKind::kByte:
      case LinkKind::kWord:
        // Plain numbers and the reserved bytes are only checked: nothing is set in the dialog from
        // them.
        if (!IsWhole(json, member.kind == LinkKind::kByte ? 255 : 65535)) {
          Wrong(key, member.kind == LinkKind::kByte ? "not a whole number from 0 to 255"
                                                    : "not a whole number from 0 to 65535");
        }
        break;
      case LinkKind::kBytes:
        if (!json.is_array() || json.size() != atr::kReservedSize ||
            std::ranges::any_of(json, [](const Json& byte) { return !IsWhole(byte, 255); })) {
          Wrong(key, "not an array of " + std::to_string(atr::kReservedSize) + " bytes");
        }
        break;
      case LinkKind::kChoice:
        if (member.dialogField.empty()) {
          // Not applied: the dialog shows no field for it.
          if (CodeAndValue(
                  key, json, [](const Json& value) { return value.is_string() || value.is_null(); },
                  "not a text or null") &&
              json.contains("value") && json["value"].is_string()) {
            // Checked although it is not applied, so that the NUL rule holds for this text too.
            WithoutNul(key + ".value", json["value"].get_ref<const std::string&>());
          }
        } else if (CodeAndValue(
                       key, json, [](const Json& value) { return value.is_string(); },
                       "not a text: the list has no entry for the code") &&
                   json.contains("value")) {
          // The value is the list's entry.
          Set(key + ".value", member.dialogField, json["value"].get<std::string>());
        } else if (!error) {
          // No error at this point means the object was well formed but had no "value". The code
          // alone is not enough, since the entry is picked by its text.
          Wrong(key + ".value", "missing: the list's entry is its value");
        }
        break;
      case LinkKind::kTenths:
        if (CodeAndValue(
                key, json, [](const Json& value) { return value.is_number(); },
                "not a number of seconds") &&
            json.contains("code")) {
          // The code is what counts: {"code": 25, "value": 2.5} puts "25" in the box, and "value"
          // is only checked to be a number.
          Set(key + ".code", member.dialogField, std::to_string(json["code"].get<unsigned>()));
        } else if (!error) {
          Wrong(key + ".code", "missing: the box holds the tenths, its code");
        }
        break;
      case LinkKind::kText:
        if (!json.is_string()) {
          Wrong(key, "not a text");
        } else {
          Set(key, member.dialogField, json.get<std::string>());
        }
        break;
    }
  }

  void ReadIds(const Json& json) {
    if (!json.is_array()) {
      Wrong(std::string(kIdsMember), "not an array of {\"slot\", \"text\"}");
      return;
    }
    // Indexed by slot, with element 0 unused. Texts are gathered first and set afterwards, so the
    // order of the records does not matter and a second record for a slot is noticed.
    std::array<std::optional<std::string>, atr::kMostIds + 1> texts{};
    for (std::size_t index = 0; index < json.size() && !error; ++index) {
      const std::string at = std::string(kIdsMember) + "[" + std::to_string(index) + "]";
      const Json& record = json[index];
      // A size of 2 with both names present rules out any further member.
      if (!record.is_object() || record.size() != 2 || !record.contains("slot") ||
          !record.contains("text")) {
        Wrong(at, "not an object with \"slot\" and \"text\"");
      } else if (!IsWhole(record["slot"], atr::kMostIds) || record["slot"].get<unsigned>() < 1) {
        // The range has to be settled before the slot is used as an index into texts further down
        // the chain.
        Wrong(at + ".slot", "not an ID box: 1 to " + std::to_string(atr::kMostIds));
      } else if (!record["text"].is_string()) {
        Wrong(at + ".text", "not a text");
      } else if (auto& text = texts[record["slot"].get<std::size_t>()]; text) {
        Wrong(at + ".slot", "a second record for box " + record["slot"].dump());
      } else if (WithoutNul(at + ".text", record["text"].get_ref<const std::string&>())) {
        // An empty text counts as given too, so another record for the same slot is still refused.
        text = record["text"].get<std::string>();
      }
    }
    // Sets every ID box once the array is read: a document with a record for slot 3 alone empties
    // the other boxes. Without an "ids" member this does not run and the boxes stay as they are.
    for (std::size_t slot = 1; slot <= atr::kMostIds && !error; ++slot) {
      Set(std::string(kIdsMember), "id" + std::to_string(slot), texts[slot].value_or(""));
    }
  }
};

// A type of its own, so that the variant tells a failure from the document's text. The reason is a
// view, so it must point to text that outlives the call, as the literals used here do.
struct Unread {
  std::string_view reason;
};

// The document's bytes, from a regular file or from standard input ("-"), or why not. A
// document as atr show --json prints it takes a few kilobytes; what is longer than the most
// read is refused before it takes memory.
std::variant<std::string, Unread> ReadDocument(const std::string& path) {
  // One byte more than is allowed: if that byte gets filled, the document is too long. Standard
  // input gives no size beforehand, so this is the only way to notice it there.
  std::string text(kLongestDocument + 1, '\0');
  const std::span buffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
  ssize_t count = 0;
  if (path == "-") {
    count = ReadFully(STDIN_FILENO, buffer);
  } else {
    const OpenedFile file(path);
    if (!file.IsOpen()) {
      return Unread{"cannot be read"};
    }
    if (!file.IsRegular()) {
      return Unread{"not a regular file, nor - for standard input"};
    }
    // Refuses by the reported size before reading; the check on count below still covers a file
    // that has grown since.
    if (file.Size() > kLongestDocument) {
      return Unread{kTooLong};
    }
    count = file.Read(buffer);
  }
  if (count < 0) {
    return Unread{"cannot be read"};
  }
  if (static_cast<std::size_t>(count) > kLongestDocument) {
    return Unread{kTooLong};
  }
  // Drops the unused rest of the buffer, whose NUL characters would otherwise make the parser
  // fail.
  text.resize(static_cast<std::size_t>(count));
  return text;
}

}  // namespace

std::variant<std::vector<FieldValue>, FieldError> ReadLinkJson(const std::string& path) {
  Reader reader{"--from '" + PrintableUtf8(path) + "'", {}, {}, std::nullopt};
  auto read = ReadDocument(path);
  if (const auto* refused = std::get_if<Unread>(&read)) {
    return FieldError{reader.origin + ": " + std::string(refused->reason)};
  }
  const std::string& text = std::get<std::string>(read);
  // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    return FieldError{reader.origin + ": not a JSON document"};
  }
  if (!document.is_object()) {
    return FieldError{reader.origin + ": not an object of the members atr show --json prints"};
  }
  for (const auto& [key, value] : document.items()) {
    const auto member = std::ranges::find(kLinkFields, key, &LinkField::key);
    // The ID records have no row in kLinkFields, so they are recognised before the lookup's result
    // counts.
    if (key == kIdsMember) {
      reader.ReadIds(value);
    } else if (member == kLinkFields.end()) {
      reader.Wrong(key, "no such member");
    } else {
      reader.Read(*member, value);
    }
    if (reader.error) {
      return *reader.error;
    }
  }
  // The default ID goes behind all other values, wherever it stood in the document.
  reader.boxes.insert(reader.boxes.end(), reader.last.begin(), reader.last.end());
  // A member of a local object is not moved implicitly on return, so the move is written out to
  // avoid a copy.
  return std::move(reader.boxes);
}
