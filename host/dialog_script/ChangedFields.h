#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gesnpx/platform/window/WindowObserver.h"

// A field whose value differs between two states of the settings dialog: its name as --set
// takes it, and what it showed and shows, as 8-bit texts (a list's entry; nothing for no
// entry), or a box's text.
struct FieldChange {
  std::string_view field;
  bool box;  // a box's text, not a list's entry
  std::optional<std::string> before;
  std::optional<std::string> after;
};

// Each field whose value differs between two states, in the order of the template.
std::vector<FieldChange> ChangedFields(const DialogState& before, const DialogState& after);

// The change as a line: "baud 9600 → 19200" ("(none)" for no entry), a box's text quoted with
// both quotes escaped ("id3 '' → 'A\'B'"), the arrow "->" where the locale's characters are
// not UTF-8.
std::string ChangeLine(const FieldChange& change);

// What a run that gave values did, as the run itself saw it: what "Ok" saved and where, or
// why nothing was saved, and whether the launch wrote the default file before the dialog
// opened (the saves that the run's hold on the file counted).
struct ValuesSummary {
  std::vector<FieldChange> changed;  // what was saved; nothing when nothing was
  bool saved = false;
  std::string whyNot;  // when not saved, as plchost says it ("no field changed", …)
  bool defaultsWritten = false;
};
