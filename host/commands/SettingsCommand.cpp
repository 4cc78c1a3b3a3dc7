// plchost settings: the settings dialog on an attributes file, played from a script of user
// actions and watched as a stream of events.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "FileInUse.h"
#include "FileSizeLimit.h"
#include "ModuleSession.h"
#include "Utf8.h"
#include "commands/Commands.h"
#include "dialog_script/ActionParser.h"
#include "dialog_script/ChangedFields.h"
#include "dialog_script/EventPrinter.h"
#include "dialog_script/FieldSettings.h"
#include "gesnpx/atr_format.h"
#include "gesnpx/exports.h"
#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/file/FileHold.h"
#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/window/UserActions.h"
#include "gesnpx/platform/window/WindowObserver.h"
#include "link_document/LinkJson.h"
#include "qt_dialog/QtLaunch.h"

namespace {

struct SettingsArguments {
  std::string file;
  bool tolv = false;
  bool json = false;
  std::string backend = "headless";
  std::vector<std::string> actions;
  std::vector<std::string> settings;
  std::vector<std::string> documents;
  std::vector<std::string> screenshotPaths;
};

// The script in the order of the command line: each --do, the actions of each --set and of
// each --from, then, when values were given, "Ok" if they changed anything; and where each
// --screenshot stands.
struct Script {
  std::vector<UserAction> actions;
  std::vector<DialogScreenshot> screenshots;
  std::vector<FieldValue> values;
  std::vector<std::size_t> valueOf;  // for each action, its value's position, or kNoValue
  std::vector<std::string> doTexts;  // for each action, its --do text, or empty
  std::size_t unchangedAt = 0;       // the step that stops before "Ok" when nothing changed
  std::size_t afterOk = 0;           // the step after "Ok", when values were given

  static constexpr std::size_t kNoValue = static_cast<std::size_t>(-1);
};

const DialogItem* OkButton(const DialogTemplate& dialog) {
  const auto found = std::ranges::find_if(dialog.items, [](const DialogItem& item) {
    return item.IsPushButton() && item.text == "Ok";
  });
  return found == dialog.items.end() ? nullptr : &*found;
}

bool AddValue(Script& script, FieldValue value) {
  std::vector<UserAction> actions;
  const auto added = AppendFieldActions(value, actions);
  if (const auto* error = std::get_if<FieldError>(&added)) {
    std::cerr << "plchost: " << error->reason << '\n';
    return false;
  }
  script.values.push_back(std::move(value));
  script.actions.insert(script.actions.end(), actions.begin(), actions.end());
  script.valueOf.resize(script.actions.size(), script.values.size() - 1);
  script.doTexts.resize(script.actions.size());
  return true;
}

bool AddValues(Script& script, std::variant<std::vector<FieldValue>, FieldError> read) {
  if (const auto* error = std::get_if<FieldError>(&read)) {
    std::cerr << "plchost: " << error->reason << '\n';
    return false;
  }
  for (FieldValue& value : std::get<std::vector<FieldValue>>(read)) {
    if (!AddValue(script, std::move(value))) {
      return false;
    }
  }
  return true;
}

// Whether the run prints what the values changed in place of its events: values given by
// name, no action of the user's, and no JSON asked for.
bool SummaryOnly(const SettingsArguments& arguments) {
  return !arguments.json && arguments.actions.empty() &&
         !(arguments.settings.empty() && arguments.documents.empty());
}

// The script, or nothing after one line on standard error for the first bad option.
std::optional<Script> BuildScript(const CLI::App& parser, const SettingsArguments& arguments) {
  const DialogTemplate* dialog = AfxFindResource<DialogTemplate>(gesnpx::kSettingsTemplateId);
  const DialogItem* ok = dialog ? OkButton(*dialog) : nullptr;
  if (!ok) {
    std::cerr << "plchost: the module has no settings dialog " << gesnpx::kSettingsTemplateId
              << " with an \"Ok\" button\n";
    return std::nullopt;
  }
  Script script;
  std::size_t actions = 0;
  std::size_t settings = 0;
  std::size_t documents = 0;
  for (const CLI::Option* option : parser.parse_order()) {
    const std::string name = option->get_name();
    if (name == "--do") {
      const std::string& text = arguments.actions[actions++];
      auto parsed = ParseUserAction(text, *dialog);
      if (const auto* error = std::get_if<ActionError>(&parsed)) {
        std::cerr << "plchost: --do '" << PrintableUtf8(text) << "': " << error->reason << '\n';
        return std::nullopt;
      }
      script.actions.push_back(std::get<UserAction>(std::move(parsed)));
      script.valueOf.push_back(Script::kNoValue);
      script.doTexts.push_back(text);
    } else if (name == "--set") {
      auto parsed = ParseFieldSetting(arguments.settings[settings++]);
      if (const auto* error = std::get_if<FieldError>(&parsed)) {
        std::cerr << "plchost: " << error->reason << '\n';
        return std::nullopt;
      }
      if (!AddValue(script, std::get<FieldValue>(std::move(parsed)))) {
        return std::nullopt;
      }
    } else if (name == "--from") {
      if (!AddValues(script, ReadLinkJson(arguments.documents[documents++]))) {
        return std::nullopt;
      }
    } else if (name == "--screenshot") {
      script.screenshots.push_back(
          {script.actions.size(), arguments.screenshotPaths[script.screenshots.size()]});
    }
  }
  if (!script.values.empty()) {
    if (SummaryOnly(arguments) || arguments.json) {
      // The state that "Ok" saves, which the summary compares with the opening one.
      script.actions.push_back(Dump());
    }
    script.unchangedAt = script.actions.size();
    script.actions.push_back(StopIfUnchanged());
    script.actions.push_back(Click(ok->id));
    script.afterOk = script.actions.size();
    script.actions.push_back(StopScript());
    script.valueOf.resize(script.actions.size(), Script::kNoValue);
    script.doTexts.resize(script.actions.size());
  }
  return script;
}

// How a script's own actions were played: a --do action the dialog could not play (a list
// position it has no entry at), or one the dialog had ended before, is a usage error named on
// standard error; nothing otherwise.
std::optional<int> UnplayedActions(const Script& script, const EventPrinter& printer) {
  const auto& stopped = printer.Stopped();
  if (stopped && !script.doTexts[stopped->action].empty()) {
    const UserAction& action = script.actions[stopped->action];
    std::cerr << "plchost: --do '" << PrintableUtf8(script.doTexts[stopped->action])
              << "': the list " << action.control << " has no entry " << action.position << '\n';
    return kExitUsage;
  }
  const std::optional<std::size_t> outlived = printer.Outlived();
  // The "Ok" that plchost adds after the values is no action of the user's.
  if (outlived &&
      (!script.doTexts[*outlived].empty() || script.valueOf[*outlived] != Script::kNoValue)) {
    const std::size_t value = script.valueOf[*outlived];
    std::cerr << "plchost: "
              << (value == Script::kNoValue
                      ? "--do '" + PrintableUtf8(script.doTexts[*outlived]) + "'"
                      : script.values[value].origin)
              << ": the dialog had closed before it\n";
    return kExitUsage;
  }
  return std::nullopt;
}

// With values given, how the run ended and, when nothing was saved, why: 0 once "Ok" has
// saved them or when they changed nothing, 1 when the dialog refused one or did not save, 2
// for a list's text that the list does not show, 3 when "Ok" could not save the file because
// another program keeps it locked.
struct ValuesEnd {
  int status;
  std::string whyNot;  // empty once saved
};

ValuesEnd ValuesOutcome(const Script& script, const EventPrinter& printer, const FileHold& hold,
                        const std::string& file) {
  const auto& stopped = printer.Stopped();
  if (stopped && stopped->action == script.unchangedAt) {
    return {kExitTrue, "no field changed"};
  }
  if (stopped && stopped->action == script.afterOk) {
    if (hold.Displaced()) {
      return {kExitFalse, "another program replaced " + PrintableUtf8(file) +
                              " while the dialog had it open; nothing saved"};
    }
    const auto focus =
        std::ranges::find(stopped->state.controls, stopped->state.focus, &ControlState::id);
    const gesnpx::SettingsField* field = gesnpx::FindSettingsFieldByControl(stopped->state.focus);
    if (field && focus != stopped->state.controls.end()) {
      return {kExitFalse, "\"Ok\" refused " + std::string(field->name) + " " +
                              SingleQuotedLatin1(focus->text) + "; nothing saved"};
    }
    // The values were taken, so the save failed: without a hold of this run's own, whose lock
    // would read as another's, that may be another program's lock.
    if (const std::optional<FileInUse> inUse =
            hold.Held() ? std::nullopt : FindFileInUse(file, KeptOut::kSave)) {
      return {kExitInUse, "\"Ok\" could not save: " + InUseText(file, *inUse) + "; nothing saved"};
    }
    const std::optional<std::string> past = PastTheFileSizeLimit(atr::FileSize(0));
    return {kExitFalse,
            "\"Ok\" did not close the dialog" + (past ? ": " + *past : "") + "; nothing saved"};
  }
  if (stopped) {
    const FieldValue& value = script.values[script.valueOf[stopped->action]];
    const UserAction& action = script.actions[stopped->action];
    return {action.kind == UserActionKind::SelectText ? kExitUsage : kExitFalse,
            RefusedValue(value, action, stopped->state)};
  }
  if (printer.Closed() != 1) {
    return {kExitFalse, "the dialog closed before \"Ok\"; nothing saved"};
  }
  return {kExitTrue, ""};
}

// What a run that gave values did, from what it saw: the changes that "Ok" saved, and the saves
// that its hold on the file counted, of which "Ok" made one.
ValuesSummary SummaryOf(const ValuesEnd& end, const EventPrinter& printer, const FileHold& hold) {
  ValuesSummary summary;
  summary.saved = end.whyNot.empty() && printer.Closed() == 1;
  summary.whyNot = end.whyNot;
  if (summary.saved && printer.Opening() && printer.Latest()) {
    summary.changed = ChangedFields(*printer.Opening(), *printer.Latest());
  }
  summary.defaultsWritten = hold.Saves() > (summary.saved ? 1 : 0);
  return summary;
}

// The summary as lines on standard output: each field that "Ok" saved changed and where it
// saved them, or that nothing changed, and whether the launch wrote the file all the same (it
// writes the defaults where no file of this driver is).
void PrintSummary(const std::string& file, const ValuesSummary& summary) {
  if (summary.saved) {
    for (const FieldChange& change : summary.changed) {
      std::cout << ChangeLine(change) << '\n';
    }
    std::cout << "saved to " << PrintableUtf8(file) << '\n';
  } else if (summary.defaultsWritten) {
    std::cout << "no field changed; the launch wrote the default settings to "
              << PrintableUtf8(file) << '\n';
  } else {
    std::cout << "no field changed; nothing saved\n";
  }
}

// A dialog that never came up (the launch opened none, or it ended with DoModal's failure value
// as it opened) on a file that another program holds locked: the module found the file in use
// and said so, and wrote nothing.
std::optional<int> InUseOutcome(const std::string& file, const EventPrinter& printer) {
  constexpr long kNotOpened = -1;
  if (printer.Closed().value_or(kNotOpened) != kNotOpened) {
    return std::nullopt;
  }
  const std::optional<FileInUse> inUse = FindFileInUse(file, KeptOut::kRead);
  if (!inUse) {
    return std::nullopt;
  }
  std::cerr << "plchost: " << InUseText(file, *inUse) << "; no dialog opened, nothing saved\n";
  return kExitInUse;
}

// How a run ended once the dialog is gone: the script's own actions, then the values; a run
// that was not complete (a Qt dialog never on screen, a picture not written) fails.
int Outcome(const SettingsArguments& arguments, const Script& script, const FileHold& hold,
            EventPrinter& printer, bool complete) {
  if (const std::optional<int> inUse = InUseOutcome(arguments.file, printer)) {
    return *inUse;
  }
  if (const std::optional<int> unplayed = UnplayedActions(script, printer)) {
    return *unplayed;
  }
  if (script.values.empty()) {
    return complete ? kExitTrue : kExitFalse;
  }
  const ValuesEnd end = ValuesOutcome(script, printer, hold, arguments.file);
  if (end.status != kExitTrue) {
    std::cerr << "plchost: " << end.whyNot << '\n';
  }
  if (!complete) {
    return std::max(end.status, kExitFalse);
  }
  if (end.status == kExitUsage) {
    return end.status;
  }
  const ValuesSummary summary = SummaryOf(end, printer, hold);
  printer.Summarized(summary, arguments.file);
  if (end.status == kExitTrue && SummaryOnly(arguments)) {
    PrintSummary(arguments.file, summary);
  }
  return end.status;
}

// A scripted run holds its file from before the launch reads it until the run ends, so that no
// other save of ours comes between its read and its save. A person working in a Qt window
// holds nothing: a lock kept for as long as a person takes would keep every other reader out.
bool Scripted(const SettingsArguments& arguments, const Script& script) {
  return arguments.backend != "qt" || !script.actions.empty() || !script.screenshots.empty();
}

// Takes the hold of a scripted run; false after one line on standard error (and, for values
// with --json, the summary) when another program kept the file locked for all the wait. The
// launch is then not run at all.
bool HoldFile(const SettingsArguments& arguments, const Script& script, FileHold& hold,
              EventPrinter& printer) {
  if (arguments.file.empty() || !Scripted(arguments, script) ||
      hold.Take(arguments.file.c_str()) != FileHold::Taken::kInUse) {
    return true;
  }
  // The hold keeps out a lock of any kind, as a save does.
  const FileInUse inUse = FindFileInUse(arguments.file, KeptOut::kSave).value_or(FileInUse{});
  const std::string why =
      InUseText(arguments.file, inUse) + " (for " +
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLongestHoldWait).count()) +
      " s); no dialog opened, nothing saved";
  std::cerr << "plchost: " << why << '\n';
  if (!script.values.empty()) {
    printer.Summarized({{}, false, why, false}, arguments.file);
  }
  return false;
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

int RunSettings(const HostOptions& options, const CLI::App& parser,
                const SettingsArguments& arguments) {
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  std::optional<Script> script = BuildScript(parser, arguments);
  if (!script) {
    return kExitUsage;
  }
  const auto launch = RequireFunction<LaunchFunction>(
      *module, arguments.tolv ? "LaunchObjectTolvText" : "LaunchObject");

  EventPrinter printer(SummaryOnly(arguments)
                           ? EventLines::kMessages
                           : (arguments.json ? EventLines::kJson : EventLines::kReadable));
  bool result = false;
  if (arguments.backend == "qt") {
    if (!ScreenshotPathsUsable(script->screenshots)) {
      return kExitUsage;
    }
    FileHold hold;
    if (!HoldFile(arguments, *script, hold, printer)) {
      return kExitInUse;
    }
    const auto run = LaunchOnQt(arguments.file, script->actions, script->screenshots, printer,
                                [&] { return launch(CString(arguments.file.c_str())); });
    if (!run) {
      return kExitUsage;
    }
    if (!run->started) {
      return kExitFalse;
    }
    printer.Launched(run->launched);
    printer.FileAfter(arguments.file);
    return Outcome(arguments, *script, hold, printer, run->complete);
  }
  if (!script->screenshots.empty()) {
    std::cerr << "plchost: --screenshot needs --backend qt\n";
    return kExitUsage;
  }
  FileHold hold;
  if (!HoldFile(arguments, *script, hold, printer)) {
    return kExitInUse;
  }
  HeadlessBackend backend(script->actions);
  {
    const ScopedWindowBackend installedBackend(backend);
    const ScopedMessagePresenter messages(printer);
    const ScopedHelpPresenter help(printer);
    const ScopedWindowObserver observer(printer);
    result = launch(CString(arguments.file.c_str()));
  }
  printer.Launched(result);
  printer.FileAfter(arguments.file);
  return Outcome(arguments, *script, hold, printer, true);
}

// Each occurrence takes one value as typed; CLI11 would otherwise read "[a,b]" as two values
// and the script, built in the order of the command line, would lose one.
CLI::Option* OneValueEach(CLI::Option* option) {
  return option->allow_extra_args(false);
}

}  // namespace

Command AddSettingsCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand(
      "settings", "Open the settings dialog on an attributes file and play user actions on it");
  auto arguments = std::make_shared<SettingsArguments>();
  parser->add_option("FILE", arguments->file, "The attributes file (may be empty)")->required();
  parser->add_flag("--tolv", arguments->tolv, "Call LaunchObjectTolvText");
  parser->add_flag("--json", arguments->json, "Print one JSON object per event");
  OneValueEach(
      parser->add_option("--do", arguments->actions,
                         "A user action: type:ID:TEXT, paste:ID:TEXT, clear:ID, select:ID:POS, "
                         "click:ID, key:Enter|Escape|F1|Tab|Shift+Tab, close, dump"));
  parser->add_option("--backend", arguments->backend, "Where the dialog runs: headless or qt")
      ->check(CLI::IsMember({"headless", "qt"}))
      ->capture_default_str();
  OneValueEach(
      parser->add_option("--set", arguments->settings,
                         "NAME=VALUE: give a field its value as the user would (a list's entry by "
                         "its text), then press Ok if the values changed anything; without --do "
                         "and --json, print what they changed"));
  OneValueEach(
      parser->add_option("--from", arguments->documents,
                         "A file that atr show --json printed: give its fields their values as "
                         "--set does"));
  OneValueEach(
      parser->add_option("--screenshot", arguments->screenshotPaths,
                         "With --backend qt: save the dialog as a PNG picture once the actions "
                         "before it have been played"));
  return {parser, [arguments, parser](const HostOptions& options) {
            return RunSettings(options, *parser, *arguments);
          }};
}
