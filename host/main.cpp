// plchost: the reference host. Loads the driver module as the editor does and drives its
// exports from the command line.
#include <cstdio>
#include <exception>
#include <iostream>
#include <vector>

#include "ModuleSession.h"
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

int Run(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
  return Finish(Run(argc, argv));
}
