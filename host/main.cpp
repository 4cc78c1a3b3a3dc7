// plchost: the reference host. Loads the driver module as the editor does and drives its
// exports from the command line.
#include <exception>
#include <iostream>
#include <vector>

#include "host/ModuleSession.h"
#include "host/commands/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"plchost: load the GE SNP-X driver module and call its exports"};
  app.require_subcommand(1);
  HostOptions options{DefaultModulePath()};
  app.add_option("--module", options.modulePath, "Path of the driver module to load")
      ->capture_default_str();

  std::vector<Command> commands;
  for (auto add : kCommands) {
    commands.push_back(add(app));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    app.exit(error);
    return kExitUsage;
  }

  try {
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
