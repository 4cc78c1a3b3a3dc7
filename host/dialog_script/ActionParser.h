#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "gesnpx/platform/window/DialogTemplate.h"
#include "gesnpx/platform/window/UserScript.h"

// One --do ACTION of plchost settings, checked against the dialog's template: the action, or
// why it is not one.
struct ActionError {
  std::string reason;
};

std::variant<UserAction, ActionError> ParseUserAction(std::string_view text,
                                                      const DialogTemplate& dialog);
