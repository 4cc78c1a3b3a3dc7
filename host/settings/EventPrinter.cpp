/*
 * Turns what happens in a dialog run into output on one stream. Each handler builds the same event
 * twice, as a JSON object and as readable text, and hands both to Print, which writes the form
 * chosen at construction. Text taken from the dialog goes through JsonText for either form, so the
 * two agree. The file event works from a summary that reads the file in blocks and keeps only its
 * first bytes beside the digest.
 */
#include "settings/EventPrinter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "JsonText.h"
#include "MessageDetail.h"
#include "Sha256.h"

namespace {

using Json = nlohmann::ordered_json;

// The enumerator's value indexes the names unchecked, so their order must follow ControlKind and a
// new kind needs a name here.
std::string KindName(ControlKind kind) {
  constexpr std::array<const char*, 4> kNames{"button", "edit", "static", "list"};
  return kNames[static_cast<std::size_t>(kind)];
}

bool HasText(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::Static;
}

// Keys depend on the kind: a button has only enabled and visible. The ordered JSON type prints
// keys in the order they are set here.
Json ControlJson(const ControlState& control) {
  Json json = Json::object();
  if (HasText(control.kind)) {
    json["text"] = JsonText(control.text);
  }
  if (control.kind == ControlKind::ComboBox) {
    Json items = Json::array();
    for (const std::string& item : control.items) {
      items.push_back(JsonText(item));
    }
    json["items"] = std::move(items);
    json["selection"] = control.selection;
  }
  json["enabled"] = control.enabled;
  json["visible"] = control.visible;
  return json;
}

std::string ControlLine(const ControlState& control) {
  std::ostringstream line;
  line << "  " << control.id << "  " << KindName(control.kind);
  if (HasText(control.kind)) {
    line << "  '" << JsonText(control.text) << "'";
  }
  if (control.kind == ControlKind::ComboBox) {
    line << "  selection " << control.selection << "  items";
    for (const std::string& item : control.items) {
      line << " '" << JsonText(item) << "'";
    }
  }
  line << (control.enabled ? "" : "  disabled") << (control.visible ? "" : "  hidden");
  return line.str();
}

// Two lower-case digits a byte, high half first: 0x3A gives "3a".
std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 0xF];
  }
  return hex;
}

// What the file event tells of the file at a path: files of any size take a few blocks of
// memory, the digest standing for everything after the first bytes.
struct FileSummary {
  bool exists = false;
  std::uint64_t size = 0;
  std::optional<std::string> sha256;  // nothing when the file cannot be read
  std::vector<std::uint8_t> head;     // its first bytes, at most kShownBytes
};

constexpr std::size_t kShownBytes = 4096;

FileSummary Summarize(const std::string& path) {
  FileSummary summary;
  struct stat status {};
  // status is looked at only after stat succeeded. An empty path, a directory or a device counts
  // as no file.
  summary.exists = !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  if (!summary.exists) {
    return summary;
  }
  summary.size = static_cast<std::uint64_t>(status.st_size);
  // O_NONBLOCK keeps the open from waiting for a writer should a FIFO have taken the file's place
  // since the stat.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return summary;
  }
  Sha256 digest;
  std::vector<std::uint8_t> block(std::size_t{1} << 16);
  std::uint64_t read = 0;
  ssize_t count = 0;
  // An interrupted read goes round again with an empty span, which adds nothing. The loop ends
  // with count 0 at the end of the file and negative on any other error.
  while ((count = ::read(descriptor, block.data(), block.size())) > 0 ||
         (count < 0 && errno == EINTR)) {
    const std::span<const std::uint8_t> bytes(block.data(), count < 0 ? 0 : count);
    digest.Add(bytes);
    // head never outgrows kShownBytes, so the subtraction cannot wrap. A first block of 65536
    // bytes gives 4096 to head, and later blocks give 0.
    const std::size_t shown = std::min(bytes.size(), kShownBytes - summary.head.size());
    summary.head.insert(summary.head.end(), bytes.begin(), bytes.begin() + shown);
    read += bytes.size();
  }
  ::close(descriptor);
  if (count == 0) {
    summary.size = read;  // what was read, should the file have changed since
    summary.sha256 = digest.HexDigest();
  } else {
    // After a failed read the bytes so far are dropped and sha256 stays empty, leaving the size
    // from stat.
    summary.head.clear();
  }
  return summary;
}

}  // namespace

// dump() without an indent keeps the object on one line; by default it throws on a string that is
// not valid UTF-8.
void EventPrinter::Print(const Json& event, const std::string& readable) {
  out_ << (json_ ? event.dump() : readable) << '\n';
}

int EventPrinter::Present(std::string_view text, UINT style, UINT help) {
  Print({{"event", "message"}, {"text", JsonText(text)}, {"style", style}, {"help", help}},
        "message  " + JsonText(text) + MessageDetail(style, help));
  return IDOK;
}

void EventPrinter::Open(std::string_view file, UINT command, DWORD_PTR data) {
  std::array<char, 48> detail{};
  std::snprintf(detail.data(), detail.size(), " (command %u, context 0x%lx)", command,
                static_cast<unsigned long>(data));
  Print({{"event", "help"}, {"file", JsonText(file)}, {"command", command}, {"context", data}},
        "help     " + JsonText(file) + detail.data());
}

void EventPrinter::StateReported(const DialogState& state) {
  Json controls = Json::object();
  // Focus 0 means that no control has it: "none" here, null in the JSON.
  std::string readable = "state    focus " + (state.focus ? std::to_string(state.focus) : "none");
  for (const ControlState& control : state.controls) {
    // The ID is the key, so a repeated ID would overwrite the earlier entry here but still add a
    // readable line.
    controls[std::to_string(control.id)] = ControlJson(control);
    readable.append("\n").append(ControlLine(control));
  }
  Print({{"event", "state"},
         {"focus", state.focus ? Json(state.focus) : Json(nullptr)},
         {"controls", std::move(controls)}},
        readable);
}

void EventPrinter::FocusMoved(UINT control) {
  Print({{"event", "focus"}, {"control", control}}, "focus    " + std::to_string(control));
}

void EventPrinter::DialogClosed(long result) {
  Print({{"event", "closed"}, {"result", result}}, "closed   " + std::to_string(result));
}

void EventPrinter::Launched(bool result) {
  Print({{"event", "launch"}, {"result", result}},
        std::string("launch   ") + (result ? "true" : "false"));
}

void EventPrinter::FileAfter(const std::string& path) {
  const FileSummary file = Summarize(path);
  // A readable file of 5000 bytes shows 4096 and is cut. An unreadable one that is not empty also
  // counts as cut, having no head, hence the test of sha256 before the note below.
  const bool cut = file.head.size() < file.size;
  std::string readable = "file     none";
  if (file.exists) {
    readable = "file     " + std::to_string(file.size) + " bytes  " +
               (file.sha256 ? "sha256 " + *file.sha256 + "  " + Hex(file.head) : "unreadable");
    if (file.sha256 && cut) {
      readable += " (the first " + std::to_string(kShownBytes) + " bytes)";
    }
  }
  // Every key is present even without a file: size 0, sha256 null, hex empty and cut false.
  Print({{"event", "file"},
         {"exists", file.exists},
         {"size", file.size},
         {"sha256", file.sha256 ? Json(*file.sha256) : Json(nullptr)},
         {"hex", Hex(file.head)},
         {"cut", cut}},
        readable);
}
