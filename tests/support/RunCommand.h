#pragma once

#include <string>

struct CommandResult {
  int status;          // the exit status, or -1 when the command did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs a shell command line with the given standard input.
CommandResult RunCommand(const std::string& commandLine, const std::string& input = "");

// plchost as built beside the module, with the given arguments (already quoted).
std::string PlchostPath();
