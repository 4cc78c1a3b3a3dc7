#pragma once

#include <array>
#include <string_view>

#include "Command.h"

Command AddInfoCommand(CLI::App& app);
Command AddAtrCommand(CLI::App& app);
Command AddValidateCommand(CLI::App& app);
Command AddRebuildCommand(CLI::App& app);
Command AddSettingsCommand(CLI::App& app);
Command AddTypesCommand(CLI::App& app);

// plchost --version: versionLine, then the module's name as info prints it.
int PrintVersion(const HostOptions& options, std::string_view versionLine);

// Every subcommand of plchost, in the order that --help lists them.
inline constexpr std::array kCommands{&AddInfoCommand,    &AddAtrCommand,      &AddValidateCommand,
                                      &AddRebuildCommand, &AddSettingsCommand, &AddTypesCommand};
