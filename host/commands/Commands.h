#pragma once

#include <array>

#include "host/Command.h"

Command AddInfoCommand(CLI::App& app);

// Every subcommand of plchost, in the order that --help lists them.
inline constexpr std::array kCommands{&AddInfoCommand};
