#pragma once

#include <string>
#include <variant>
#include <vector>

#include "dialog_script/FieldSettings.h"

// The fields of a document that plchost atr show --json printed, as values for the dialog: the
// lists' texts (`value`), the numbers' tenths (`code`), the default ID and, from `ids`, every ID
// box (those of no record empty). The members the dialog shows no field for must be of their
// shape and are not applied. The boxes come before the default ID, whose check reads them all.
std::variant<std::vector<FieldValue>, FieldError> ReadLinkJson(const std::string& path);
