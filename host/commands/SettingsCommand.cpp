// plchost settings: the settings dialog on an attributes file, played from a script of user
// actions and watched as a stream of events.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ModuleSession.h"
#include "Utf8.h"
#include "commands/Commands.h"
#include "gesnpx/exports.h"
#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "settings/ActionParser.h"
#include "settings/EventPrinter.h"
#include "settings/QtLaunch.h"

namespace {

struct SettingsArguments {
  std::string file;
  bool tolv = false;
  bool json = false;
  std::string backend = "headless";
  std::vector<std::string> actions;
  std::vector<DialogScreenshot> screenshots;  // where they stand among the actions
};

// Each --screenshot after the --do actions that come before it on the command line.
std::vector<DialogScreenshot> ScreenshotsInOrder(const CLI::App& parser, const CLI::Option* action,
                                                 const std::vector<std::string>& paths) {
  std::vector<DialogScreenshot> screenshots;
  std::size_t actions = 0;
  for (const CLI::Option* option : parser.parse_order()) {
    if (option == action) {
      ++actions;
    } else if (option->get_name() == "--screenshot") {
      screenshots.push_back({actions, paths[screenshots.size()]});
    }
  }
  return screenshots;
}

// The script, or nothing after one line on standard error for the first bad action.
std::optional<std::vector<UserAction>> ParseScript(const std::vector<std::string>& actions) {
  const DialogTemplate* dialog = AfxFindResource<DialogTemplate>(gesnpx::kSettingsTemplateId);
  if (!dialog) {
    std::cerr << "plchost: the module has no settings dialog " << gesnpx::kSettingsTemplateId
              << '\n';
    return std::nullopt;
  }
  std::vector<UserAction> script;
  for (const std::string& text : actions) {
    auto parsed = ParseUserAction(text, *dialog);
    if (const auto* error = std::get_if<ActionError>(&parsed)) {
      std::cerr << "plchost: --do '" << PrintableUtf8(text) << "': " << error->reason << '\n';
      return std::nullopt;
    }
    script.push_back(std::get<UserAction>(std::move(parsed)));
  }
  return script;
}

// A picture replaces only a regular file: anything else at a path (a FIFO, a device, a
// folder) is a usage error before the dialog opens, after one line on standard error.
bool ScreenshotPathsUsable(const std::vector<DialogScreenshot>& screenshots) {
  for (const DialogScreenshot& shot : screenshots) {
    std::error_code error;
    const auto status = std::filesystem::status(shot.path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      std::cerr << "plchost: --screenshot '" << shot.path << "': not a regular file\n";
      return false;
    }
  }
  return true;
}

int RunSettings(const HostOptions& options, const SettingsArguments& arguments) {
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  std::optional<std::vector<UserAction>> script = ParseScript(arguments.actions);
  if (!script) {
    return kExitUsage;
  }
  const auto launch = RequireFunction<LaunchFunction>(
      *module, arguments.tolv ? "LaunchObjectTolvText" : "LaunchObject");

  EventPrinter printer(arguments.json);
  bool result = false;
  if (arguments.backend == "qt") {
    if (!ScreenshotPathsUsable(arguments.screenshots)) {
      return kExitUsage;
    }
    const auto run = LaunchOnQt(arguments.file, std::move(*script), arguments.screenshots, printer,
                                [&] { return launch(CString(arguments.file.c_str())); });
    if (!run) {
      return kExitUsage;
    }
    printer.Launched(run->launched);
    printer.FileAfter(arguments.file);
    return run->complete ? kExitTrue : kExitFalse;
  }
  if (!arguments.screenshots.empty()) {
    std::cerr << "plchost: --screenshot needs --backend qt\n";
    return kExitUsage;
  }
  HeadlessBackend backend(std::move(*script));
  {
    const ScopedWindowBackend installedBackend(backend);
    const ScopedMessagePresenter messages(printer);
    const ScopedHelpPresenter help(printer);
    const ScopedWindowObserver observer(printer);
    result = launch(CString(arguments.file.c_str()));
  }
  printer.Launched(result);
  printer.FileAfter(arguments.file);
  return kExitTrue;
}

}  // namespace

Command AddSettingsCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand(
      "settings", "Open the settings dialog on an attributes file and play user actions on it");
  auto arguments = std::make_shared<SettingsArguments>();
  parser->add_option("FILE", arguments->file, "The attributes file (may be empty)")->required();
  parser->add_flag("--tolv", arguments->tolv, "Call LaunchObjectTolvText");
  parser->add_flag("--json", arguments->json, "Print one JSON object per event");
  CLI::Option* action =
      parser->add_option("--do", arguments->actions,
                         "A user action: type:ID:TEXT, paste:ID:TEXT, clear:ID, select:ID:POS, "
                         "click:ID, key:Enter|Escape|F1|Tab, close, dump");
  parser->add_option("--backend", arguments->backend, "Where the dialog runs: headless or qt")
      ->check(CLI::IsMember({"headless", "qt"}))
      ->capture_default_str();
  auto paths = std::make_shared<std::vector<std::string>>();
  parser->add_option("--screenshot", *paths,
                     "With --backend qt: save the dialog as a PNG picture once the actions "
                     "before it have been played");
  return {parser, [arguments, parser, action, paths](const HostOptions& options) {
            arguments->screenshots = ScreenshotsInOrder(*parser, action, *paths);
            return RunSettings(options, *arguments);
          }};
}
