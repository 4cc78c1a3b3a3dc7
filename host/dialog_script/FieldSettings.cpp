/*
 * Carries a value from a NAME=VALUE argument to the user actions that enter it in the dialog, and
 * explains a refusal. ParseFieldSetting splits the argument and MakeFieldValue checks it and
 * converts it to Latin-1; AppendFieldActions then adds the actions to a script. If the script
 * stops at one of them, RefusedValue builds the error line from the dialog's state at that moment.
 * The origin text travels with the value, so that errors at each stage name the same source.
 */
#include "dialog_script/FieldSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "JsonText.h"
#include "Utf8.h"
#include "gesnpx/platform/window/TypedCharacters.h"

namespace {

using gesnpx::SettingsField;

std::string FieldNames() {
  std::string names;
  for (const SettingsField& field : gesnpx::kSettingsFields) {
    names.append(names.empty() ? "" : ", ").append(field.name);
  }
  return names;
}

// Folds ASCII letters only; other Latin-1 letters, such as É and é, stay different.
char Lower(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                              : character;
}

// Ignores ASCII case but needs equal lengths: "odd" matches "Odd", "od" does not.
bool SameText(std::string_view entry, std::string_view text) {
  return std::ranges::equal(entry, text, {}, Lower, Lower);
}

UserAction Act(UserActionKind kind, const SettingsField& field, std::string text = {}) {
  return UserAction{kind, field.control, std::move(text), 0, DialogKey::Enter};
}

std::string NoEntry(const FieldValue& value, const std::vector<std::string>& entries) {
  return value.origin + ": the list " + std::string(value.field->label) + " has no entry " +
         SingleQuotedLatin1(value.text) + "; its entries are " + EntriesText(entries);
}

}  // namespace

std::variant<FieldValue, FieldError> MakeFieldValue(std::string_view name, std::string_view utf8,
                                                    std::string origin) {
  const SettingsField* field = gesnpx::FindSettingsField(name);
  if (!field) {
    // The name is checked before the value, so an unknown field is reported even if its value is
    // bad as well.
    return FieldError{origin + ": no field '" + PrintableUtf8(name) + "'; the fields are " +
                      FieldNames()};
  }
  auto latin1 = Utf8ToLatin1(utf8);
  if (auto* refused = std::get_if<NotLatin1>(&latin1)) {
    return FieldError{origin + ": " + refused->reason};
  }
  std::string text = std::get<std::string>(std::move(latin1));
  // A box holds only what a key can type, whoever puts the text there.
  if (const std::size_t at = FirstUntypedCharacter(text);
      field->kind != SettingsFieldKind::kList && at != std::string::npos) {
    // Latin-1 bytes equal their Unicode code points, so byte 0x07 prints as U+0007. The cast keeps
    // a byte of 0x80 or more from being widened as a negative number. Lists are exempt, since
    // their text has to match an entry anyway.
    std::array<char, 8> code{};
    std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned char>(text[at]));
    return FieldError{origin + ": the field " + std::string(field->name) +
                      " cannot hold the control character " + code.data() + " (character " +
                      std::to_string(at + 1) + "), which no key types"};
  }
  return FieldValue{field, std::move(text), std::move(origin)};
}

std::variant<FieldValue, FieldError> ParseFieldSetting(std::string_view argument) {
  const std::string origin = "--set '" + PrintableUtf8(argument) + "'";
  // The first equals sign splits, so "id1=A=B" gives id1 the value "A=B", and "id1=" gives it an
  // empty text.
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) {
    return FieldError{origin + ": a setting is NAME=VALUE"};
  }
  return MakeFieldValue(argument.substr(0, equals), argument.substr(equals + 1), origin);
}

std::string EntriesText(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    text.append(text.empty() ? "" : ", ").append(JsonText(entry));
  }
  return text;
}

std::variant<std::monostate, FieldError> AppendFieldActions(const FieldValue& value,
                                                            std::vector<UserAction>& script) {
  const SettingsField& field = *value.field;
  if (field.kind == gesnpx::SettingsFieldKind::kList) {
    // Entries known beforehand are checked now, before a script runs. An empty list of entries
    // means they are not known yet, and the text goes to the script unchecked.
    if (!field.entries.empty() && std::ranges::none_of(field.entries, [&](std::string_view entry) {
          return SameText(entry, value.text);
        })) {
      return FieldError{
          NoEntry(value, std::vector<std::string>(field.entries.begin(), field.entries.end()))};
    }
    script.push_back(Act(UserActionKind::SelectText, field, value.text));
    return {};
  }
  // An empty value is complete after Clear, so Paste is left out. Expect follows in both cases and
  // stops the script if the box holds anything but the full text.
  script.push_back(Act(UserActionKind::Clear, field));
  if (!value.text.empty()) {
    script.push_back(Act(UserActionKind::Paste, field, value.text));
  }
  script.push_back(Act(UserActionKind::Expect, field, value.text));
  return {};
}

std::string RefusedValue(const FieldValue& value, const UserAction& stoppedAt,
                         const DialogState& state) {
  const auto control = std::ranges::find(state.controls, value.field->control, &ControlState::id);
  if (control == state.controls.end()) {
    return value.origin + ": the dialog has no control " + std::to_string(value.field->control);
  }
  if (stoppedAt.kind == UserActionKind::SelectText) {
    // The entries come from the dialog's state, not from the template, so a list filled at opening
    // is shown as it really was.
    return NoEntry(value, control->items);
  }
  return value.origin + ": the box took " + SingleQuotedLatin1(control->text) + "; nothing saved";
}
