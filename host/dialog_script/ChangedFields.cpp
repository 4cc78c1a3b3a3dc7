/*
 * Pairs the controls of two dialog states by id and returns a line for each settings field whose
 * shown value differs.
 */
#include "dialog_script/ChangedFields.h"

#include <algorithm>
#include <cstddef>

#include "Utf8.h"
#include "gesnpx/settings_fields.h"

namespace {

std::string ShownValue(const ControlState& control) {
  if (control.kind != ControlKind::ComboBox) {
    // Appended, not added to a literal: GCC 12's Release build warns falsely of an overlap.
    return std::string("'").append(EscapedLatin1(control.text)).append("'");
  }
  // The sign is tested before the cast, which would turn -1 into a huge index. A selection past
  // the last item counts as no entry too.
  const bool picked =
      control.selection >= 0 && static_cast<std::size_t>(control.selection) < control.items.size();
  return picked ? EscapedLatin1(control.items[static_cast<std::size_t>(control.selection)])
                : "(none)";
}

}  // namespace

std::vector<std::string> ChangedFields(const DialogState& before, const DialogState& after) {
  std::vector<std::string> lines;
  for (const ControlState& now : after.controls) {
    const gesnpx::SettingsField* field = gesnpx::FindSettingsFieldByControl(now.id);
    const auto was = std::ranges::find(before.controls, now.id, &ControlState::id);
    // A control that belongs to no settings field, or that the earlier state lacks, gives no line.
    if (!field || was == before.controls.end()) {
      continue;
    }
    const std::string from = ShownValue(*was);
    const std::string to = ShownValue(now);
    // Shown texts are compared, not selection numbers.
    if (from != to) {
      lines.push_back(std::string(field->name) + " " + from + " \u2192 " + to);
    }
  }
  return lines;
}
