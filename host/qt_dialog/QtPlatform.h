#pragma once

#include <optional>
#include <string>

// Whether the Qt platform that a QApplication would start on here can start, asked before one
// is made, since Qt ends the process with an abort when its platform fails: every platform that
// QT_QPA_PLATFORM names, or the one Qt picks when it names none (Wayland where a Wayland display
// or session is given and Qt has its plugin, else X), must be one of Qt's plugins, and X must
// take a connection. Nothing when one of them can start; otherwise what stops the first, as a
// line for standard error.
std::optional<std::string> UnusableQtPlatform();
