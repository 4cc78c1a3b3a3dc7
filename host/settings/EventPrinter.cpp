#include "settings/EventPrinter.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "JsonText.h"
#include "MessageDetail.h"

namespace {

using Json = nlohmann::ordered_json;

std::string KindName(ControlKind kind) {
  constexpr std::array<const char*, 4> kNames{"button", "edit", "static", "list"};
  return kNames[static_cast<std::size_t>(kind)];
}

bool HasText(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::Static;
}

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

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (const char byte : bytes) {
    std::array<char, 3> digits{};
    std::snprintf(digits.data(), digits.size(), "%02x", static_cast<unsigned char>(byte));
    hex += digits.data();
  }
  return hex;
}

}  // namespace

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
  std::string readable = "state    focus " + (state.focus ? std::to_string(state.focus) : "none");
  for (const ControlState& control : state.controls) {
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
  struct stat status {};
  std::string bytes;
  const bool exists =
      !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  if (exists) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  Print({{"event", "file"}, {"exists", exists}, {"size", bytes.size()}, {"hex", Hex(bytes)}},
        exists ? "file     " + std::to_string(bytes.size()) + " bytes  " + Hex(bytes)
               : std::string("file     none"));
}
