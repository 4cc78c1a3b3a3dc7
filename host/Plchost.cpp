// plchost's run: the command line read, the command run, its output written.
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ModuleSession.h"
#include "Plchost.h"
#include "commands/Commands.h"

namespace {

// Output that did not reach its file, however the command ended, makes the run a failure.
int Finish(int status) {
  std::cout.flush();
  if (!std::cout.good() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "plchost: cannot write standard output\n";
    return kExitUsage;
  }
  return status;
}

// The commands that a command line lacks or misnames, if that is what went wrong: where a
// command is due, the first word that is no option must name one.
std::optional<std::string> CommandMissing(const CLI::App& app, int argc, char** argv) {
  const CLI::App* current = &app;
  std::string within;
  for (int index = 1; index < argc; ++index) {
    const std::string_view word = argv[index];
    if (word == "--module") {
      ++index;  // its value
      continue;
    }
    if (word.starts_with('-')) {
      continue;
    }
    const CLI::App* named = nullptr;
    std::string known;
    for (const CLI::App* command : current->get_subcommands({})) {
      named = command->get_name() == word ? command : named;
      known += (known.empty() ? "" : ", ") + command->get_name();
    }
    if (!named) {
      if (current->get_require_subcommand_min() == 0) {
        return std::nullopt;
      }
      return within + "'" + std::string(word) + "' is no command; the commands are " + known;
    }
    within += named->get_name() + ": ";
    current = named;
  }
  if (current->get_require_subcommand_min() == 0 || current->get_subcommands({}).empty()) {
    return std::nullopt;
  }
  std::string known;
  for (const CLI::App* command : current->get_subcommands({})) {
    known += (known.empty() ? "" : ", ") + command->get_name();
  }
  return within + "a command is needed: " + known;
}

constexpr std::string_view kVersionLine = "plchost (gesnpx) " GESNPX_VERSION;

constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  every export called returned true\n"
    "  1  an export returned false\n"
    "  2  a bad command line or input, a module that does not load, output not written\n"
    "  3  the file is in use: another program keeps it locked, so nothing was read or saved";

int RunCommandLine(int argc, char** argv) {
  CLI::App app{std::string(kVersionLine) +
               ": load the GE SNP-X driver module and call its exports"};
  app.require_subcommand(1);
  HostOptions options{DefaultModulePath()};
  app.add_option("--module", options.modulePath, "Path of the driver module to load")
      ->capture_default_str();
  // Defined after --module, so that its value is in place when the version is printed.
  app.set_version_flag("--version", std::string(kVersionLine),
                       "Print plchost's version and the module's name, then exit");

  std::vector<Command> commands;
  for (auto add : kCommands) {
    commands.push_back(add(app));
  }
  // Set after the commands, which would each repeat it in their help otherwise.
  app.footer(kExitStatuses);

  bool versionAsked = false;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion&) {
    versionAsked = true;
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {
      return app.exit(error);  // --help and the like
    }
    const bool misplaced = error.get_name() == "RequiredError" || error.get_name() == "ExtrasError";
    const std::optional<std::string> unknown =
        misplaced ? CommandMissing(app, argc, argv) : std::nullopt;
    std::cerr << "plchost: " << (unknown ? *unknown : std::string(error.what())) << '\n';
    return kExitUsage;
  }

  try {
    if (versionAsked) {
      return PrintVersion(options, kVersionLine);
    }
    for (const Command& command : commands) {
      if (command.parser->parsed()) {
        return command.run(options);
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "plchost: " << error.what() << '\n';
  }
  return kExitUsage;
}
}  // namespace

int RunPlchost(int argc, char** argv) {
  return Finish(RunCommandLine(argc, argv));
}
