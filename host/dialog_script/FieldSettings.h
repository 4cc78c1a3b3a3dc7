#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gesnpx/platform/window/DialogTemplate.h"
#include "gesnpx/platform/window/UserScript.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "gesnpx/settings_fields.h"

// A value for one field of the settings dialog, by the field's name, and the user actions that
// put it there as a person would: a list's entry picked by its text, a box cleared and the text
// pasted into it, then a look that the box holds it.
struct FieldValue {
  const gesnpx::SettingsField* field;
  std::string text;    // Latin-1, as the controls hold it
  std::string origin;  // how an error line names it: "--set timeout=50"
};

// Why a value cannot be given, after "plchost: ".
struct FieldError {
  std::string reason;
};

// NAME=VALUE, VALUE in UTF-8.
std::variant<FieldValue, FieldError> ParseFieldSetting(std::string_view argument);

// A field of that name with that value (UTF-8), or why there is none; origin names it.
std::variant<FieldValue, FieldError> MakeFieldValue(std::string_view name, std::string_view utf8,
                                                    std::string origin);

// The actions for the value, at the end of script. A list whose entries the template gives
// must have the value's text among them; the baud-rate list is filled when the dialog opens,
// so its text is looked for there, and a text it lacks stops the script.
std::variant<std::monostate, FieldError> AppendFieldActions(const FieldValue& value,
                                                            std::vector<UserAction>& script);

// The list's entries, one after the other: "None, Odd, Even".
std::string EntriesText(const std::vector<std::string>& entries);

// Why the script stopped at a field's actions, from the dialog's state then.
std::string RefusedValue(const FieldValue& value, const UserAction& stoppedAt,
                         const DialogState& state);
