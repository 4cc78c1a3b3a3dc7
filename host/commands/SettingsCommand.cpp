// plchost settings: the settings dialog on an attributes file, played from a script of user
// actions and watched as a stream of events.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gesnpx/exports.h"
#include "host/ModuleSession.h"
#include "host/commands/Commands.h"
#include "host/settings/ActionParser.h"
#include "host/settings/EventPrinter.h"
#include "platform/extension/ExtensionModule.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/WindowObserver.h"

namespace {

constexpr UINT kSettingsTemplate = 7000;

struct SettingsArguments {
  std::string file;
  bool tolv = false;
  bool json = false;
  std::vector<std::string> actions;
};

// The script, or nothing after one line on standard error for the first bad action.
std::optional<std::vector<UserAction>> ParseScript(const std::vector<std::string>& actions) {
  const DialogTemplate* dialog = AfxFindResource<DialogTemplate>(kSettingsTemplate);
  if (!dialog) {
    std::cerr << "plchost: the module has no settings dialog " << kSettingsTemplate << '\n';
    return std::nullopt;
  }
  std::vector<UserAction> script;
  for (const std::string& text : actions) {
    auto parsed = ParseUserAction(text, *dialog);
    if (const auto* error = std::get_if<ActionError>(&parsed)) {
      std::cerr << "plchost: --do '" << text << "': " << error->reason << '\n';
      return std::nullopt;
    }
    script.push_back(std::get<UserAction>(std::move(parsed)));
  }
  return script;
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

  EventPrinter printer(std::cout, arguments.json);
  HeadlessBackend backend(std::move(*script));
  bool result = false;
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
  parser->add_option("--do", arguments->actions,
                     "A user action: type:ID:TEXT, paste:ID:TEXT, clear:ID, select:ID:POS, "
                     "click:ID, key:Enter|Escape|F1|Tab, close, dump");
  return {parser,
          [arguments](const HostOptions& options) { return RunSettings(options, *arguments); }};
}
