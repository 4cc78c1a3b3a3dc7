#include "dialog_script/ChangedFields.h"

#include <algorithm>
#include <cstddef>

#include "Utf8.h"
#include "gesnpx/settings_fields.h"

namespace {

std::optional<std::string> ShownValue(const ControlState& control) {
  if (control.kind != ControlKind::ComboBox) {
    return control.text;
  }
  const bool picked =
      control.selection >= 0 && static_cast<std::size_t>(control.selection) < control.items.size();
  return picked ? std::optional(control.items[static_cast<std::size_t>(control.selection)])
                : std::nullopt;
}

std::string Shown(const FieldChange& change, const std::optional<std::string>& value) {
  if (change.box) {
    return SingleQuotedLatin1(value.value_or(""));
  }
  return value ? EscapedLatin1(*value) : "(none)";
}

}  // namespace

std::vector<FieldChange> ChangedFields(const DialogState& before, const DialogState& after) {
  std::vector<FieldChange> changes;
  for (const ControlState& now : after.controls) {
    const gesnpx::SettingsField* field = gesnpx::FindSettingsFieldByControl(now.id);
    const auto was = std::ranges::find(before.controls, now.id, &ControlState::id);
    if (!field || was == before.controls.end()) {
      continue;
    }
    FieldChange change{field->name, now.kind != ControlKind::ComboBox, ShownValue(*was),
                       ShownValue(now)};
    if (change.before != change.after) {
      changes.push_back(std::move(change));
    }
  }
  return changes;
}

std::string ChangeLine(const FieldChange& change) {
  return std::string(change.field)
      .append(" ")
      .append(Shown(change, change.before))
      .append(" ")
      .append(ChangeArrow())
      .append(" ")
      .append(Shown(change, change.after));
}
