#pragma once

#include <string>
#include <vector>

#include "gesnpx/platform/window/WindowObserver.h"

// What a run changed in the settings dialog: one line for each field whose value differs
// between two of its states, in the order of the template, its name as --set takes it, then
// what it showed and what it shows, a list's entry as it is ("baud 9600 → 19200", "(none)" for
// no entry) and a box's text quoted and escaped as atr show prints a text ("id3 '' → 'PLC3'").
std::vector<std::string> ChangedFields(const DialogState& before, const DialogState& after);
