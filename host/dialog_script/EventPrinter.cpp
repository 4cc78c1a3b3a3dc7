/*
 * Turns what happens in a settings run into events on standard output, as JSON objects or as
 * readable text. The event methods prepare the readable text and a callback that writes the JSON
 * members, then hand both to Print, which chooses by lines_, ends the line and flushes. The
 * printer also keeps the first and latest dialog state, the closing result and the place where a
 * script stopped or was outlived, for its owner to ask after the dialog. What is kept does not
 * depend on what is printed.
 */
#include "dialog_script/EventPrinter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "JsonText.h"
#include "MessageOutput.h"
#include "dialog_script/FileSummary.h"
#include "gesnpx/settings_fields.h"

namespace {

// The table is indexed by the numeric value of ControlKind without a range check, so its order
// must follow the enum and a new kind needs a name here.
std::string KindName(ControlKind kind) {
  constexpr std::array<const char*, 4> kNames{"button", "edit", "static", "list"};
  return kNames[static_cast<std::size_t>(kind)];
}

// Asked by both the JSON and the readable form, so that the two agree on which controls show a
// text.
bool HasText(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::Static;
}

// The name of the field a control shows, or null.
void WriteField(JsonWriter& json, UINT control) {
  json.Key("field");
  const gesnpx::SettingsField* field = gesnpx::FindSettingsFieldByControl(control);
  field ? json.String(field->name) : json.Null();
}

// "  timeout (Timeout Time …)" after a control's number, or nothing for a control of no field.
std::string FieldWords(UINT control) {
  const gesnpx::SettingsField* field = gesnpx::FindSettingsFieldByControl(control);
  return field ? "  " + std::string(field->name) + " '" + JsonText(field->label) + "'" : "";
}

// What a field shows: a box's text, a list's selected entry (null for none).
void WriteShownValue(JsonWriter& json, const ControlState& control) {
  json.Key("value");
  // A selection counts only when it lies within the items: with three items, 2 gives the third
  // entry, while -1 and 3 both give null.
  if (control.kind != ControlKind::ComboBox) {
    json.Latin1(control.text);
  } else if (control.selection >= 0 &&
             static_cast<std::size_t>(control.selection) < control.items.size()) {
    json.Latin1(control.items[static_cast<std::size_t>(control.selection)]);
  } else {
    json.Null();
  }
}

void WriteFields(JsonWriter& json, const DialogState& state) {
  json.Key("fields");
  json.BeginObject();
  for (const ControlState& control : state.controls) {
    // Controls that belong to no field are left out here; StateReported still lists them under
    // "controls".
    if (const gesnpx::SettingsField* field = gesnpx::FindSettingsFieldByControl(control.id)) {
      json.Key(field->name);
      json.BeginObject();
      json.Key("control");
      json.Number(control.id);
      json.Key("label");
      json.String(field->label);
      WriteShownValue(json, control);
      json.EndObject();
    }
  }
  json.EndObject();
}

void WriteControl(JsonWriter& json, const ControlState& control) {
  json.BeginObject();
  WriteField(json, control.id);
  if (HasText(control.kind)) {
    json.Key("text");
    json.Latin1(control.text);
  }
  if (control.kind == ControlKind::ComboBox) {
    json.Key("items");
    json.BeginArray();
    for (const std::string& item : control.items) {
      json.Latin1(item);
    }
    json.EndArray();
    json.Key("selection");
    // Signed, because a list without a selected entry has a negative selection.
    json.SignedNumber(control.selection);
  }
  json.Key("enabled");
  json.Bool(control.enabled);
  json.Key("visible");
  json.Bool(control.visible);
  json.EndObject();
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
  // Only the exceptions are named: a control that is enabled and visible gets neither word.
  line << (control.enabled ? "" : "  disabled") << (control.visible ? "" : "  hidden");
  line << FieldWords(control.id);
  return line.str();
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    // High half of the byte first, so 0xA3 becomes "a3".
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 0xF];
  }
  return hex;
}

}  // namespace

// The template can be defined here because its callers are all in this source file. The readable
// text is built by the caller even when JSON is printed, whereas write runs for JSON alone.
template <typename WriteMembers>
void EventPrinter::Print(std::string_view event, WriteMembers write, std::string_view readable) {
  // Returns before anything reaches the output, so a dropped event leaves no empty line behind.
  if (lines_ == EventLines::kMessages && event != "message") {
    return;
  }
  if (lines_ == EventLines::kJson) {
    writer_.BeginObject();
    writer_.Key("event");
    writer_.String(event);
    write(writer_);
    writer_.EndObject();
  } else {
    out_.Append(readable);
  }
  out_.EndLine();
  out_.Flush();
}

int EventPrinter::Present(std::string_view text, UINT style, UINT help) {
  Print(
      "message", [&](JsonWriter& json) { WriteMessageMembers(json, text, style, help); },
      "message  " + JsonText(text) + std::string(MessageDetail(style, help).View()));
  return IDOK;
}

void EventPrinter::Open(std::string_view file, UINT command, DWORD_PTR data) {
  std::array<char, 48> detail{};
  std::snprintf(detail.data(), detail.size(), " (command %u, context 0x%lx)", command,
                static_cast<unsigned long>(data));
  Print(
      "help",
      [&](JsonWriter& json) {
        json.Key("file");
        json.Latin1(file);
        json.Key("command");
        json.Number(command);
        // The context is a plain JSON number here but hexadecimal in the readable line: 16 is 16
        // in one and 0x10 in the other.
        json.Key("context");
        json.Number(data);
      },
      "help     " + JsonText(file) + detail.data());
}

void EventPrinter::StateReported(const DialogState& state) {
  // Only the first report sets opening_, while every report replaces latest_; after a single
  // report the two are equal. Both are set before Print, which may drop the event.
  if (!opening_) {
    opening_ = state;
  }
  latest_ = state;
  // A focus of 0 stands for no control: "none" here, null in JSON.
  std::string readable =
      "state    focus " +
      (state.focus ? std::to_string(state.focus) + FieldWords(state.focus) : "none");
  // The readable state takes several lines, one for the focus and one for each control, all
  // printed as one event.
  for (const ControlState& control : state.controls) {
    readable.append("\n").append(ControlLine(control));
  }
  Print(
      "state",
      [&](JsonWriter& json) {
        json.Key("focus");
        state.focus ? json.Number(state.focus) : json.Null();
        WriteField(json, state.focus);
        // Fields come by name with the value shown; "controls" below repeats the same controls by
        // number with their full state.
        WriteFields(json, state);
        json.Key("controls");
        json.BeginObject();
        for (const ControlState& control : state.controls) {
          // JSON member names are texts, so the control's number is written as one.
          json.Key(std::to_string(control.id));
          WriteControl(json, control);
        }
        json.EndObject();
      },
      readable);
}

void EventPrinter::FocusMoved(UINT control) {
  Print(
      "focus",
      [&](JsonWriter& json) {
        json.Key("control");
        json.Number(control);
        WriteField(json, control);
      },
      "focus    " + std::to_string(control) + FieldWords(control));
}

void EventPrinter::ScriptStopped(std::size_t action, ScriptStop /*reason*/,
                                 const DialogState& state) {
  // Copies the state, since later reports go on changing latest_. Another stop would replace this
  // one.
  stopped_ = Stop{action, state};
}

void EventPrinter::ActionsOutlived(std::size_t action) {
  outlived_ = action;
}

void EventPrinter::DialogClosed(long result) {
  // Kept before printing, so that Closed() answers even when the event itself is not printed.
  closed_ = result;
  Print(
      "closed",
      [&](JsonWriter& json) {
        json.Key("result");
        json.SignedNumber(result);
      },
      "closed   " + std::to_string(result));
}

void EventPrinter::Launched(bool result) {
  Print(
      "launch",
      [&](JsonWriter& json) {
        json.Key("result");
        json.Bool(result);
      },
      std::string("launch   ") + (result ? "true" : "false"));
}

void EventPrinter::Summarized(const ValuesSummary& summary, const std::string& path) {
  // This event has no readable form; without the early return a readable run would get an empty
  // line from the empty text passed below.
  if (lines_ != EventLines::kJson) {
    return;
  }
  const auto value = [](JsonWriter& json, const std::optional<std::string>& shown) {
    shown ? json.Latin1(*shown) : json.Null();
  };
  Print(
      "summary",
      [&](JsonWriter& json) {
        json.Key("changed");
        json.BeginArray();
        for (const FieldChange& change : summary.changed) {
          json.BeginObject();
          json.Key("field");
          json.String(change.field);
          json.Key("before");
          value(json, change.before);
          json.Key("after");
          value(json, change.after);
          json.EndObject();
        }
        json.EndArray();
        json.Key("saved");
        // Not a boolean: the path of the saved file, or null when nothing was saved. A path need
        // not be valid UTF-8, which JSON requires, hence the replacing writer.
        summary.saved ? json.Utf8Replacing(path) : json.Null();
        json.Key("why");
        summary.whyNot.empty() ? json.Null() : json.Utf8Replacing(summary.whyNot);
        json.Key("defaultsWritten");
        json.Bool(summary.defaultsWritten);
      },
      "");
}

void EventPrinter::FileAfter(const std::string& path) {
  const FileSummary file = Summarize(path);
  // True when the head is not the whole file: 5000 bytes with a head of 4096 are cut. An
  // unreadable file with a size above 0 has an empty head and so counts as cut too, which is why
  // the note on the first bytes below also asks for a digest.
  const bool cut = file.head.size() < file.size;
  std::string readable = "file     none";
  if (file.exists) {
    readable = "file     " + std::to_string(file.size) + " bytes  " +
               (file.sha256 ? "sha256 " + *file.sha256 + "  " + Hex(file.head) : "unreadable");
    if (file.sha256 && cut) {
      readable += " (the first " + std::to_string(FileSummary::kShownBytes) + " bytes)";
    }
  }
  Print(
      "file",
      [&](JsonWriter& json) {
        json.Key("exists");
        json.Bool(file.exists);
        // A file that does not exist still gets all the members: size 0, a null digest and an
        // empty hex text.
        json.Key("size");
        json.Number(file.size);
        json.Key("sha256");
        file.sha256 ? json.String(*file.sha256) : json.Null();
        json.Key("hex");
        json.String(Hex(file.head));
        json.Key("cut");
        json.Bool(cut);
      },
      readable);
}
