#pragma once

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

// Exit statuses of plchost.
inline constexpr int kExitTrue = 0;   // every export called returned true
inline constexpr int kExitFalse = 1;  // some export returned false
inline constexpr int kExitUsage = 2;  // bad command line or input, no module, lost output
inline constexpr int kExitInUse = 3;  // the file is in use: another program keeps it locked

struct HostOptions {
  std::string modulePath;
};

// One subcommand: what CLI11 parses for it, and what runs once it was chosen.
struct Command {
  CLI::App* parser;
  std::function<int(const HostOptions&)> run;
};
