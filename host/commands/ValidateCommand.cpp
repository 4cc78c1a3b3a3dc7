// plchost validate: ValidatePlc on each address text, and the canonical text of each record it
// fills.
#include <array>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MessagesJson.h"
#include "ModuleSession.h"
#include "commands/AddressOutput.h"
#include "commands/Commands.h"
#include "gesnpx/exports.h"

namespace {

using Json = nlohmann::ordered_json;

struct ValidateArguments {
  bool json = false;
  bool silent = false;
  std::uint32_t checkClass = 0;
  CLI::Option* checkClassOption = nullptr;
  std::string checkSize;  // "bit", "word", or empty for no size check
  std::vector<std::string> texts;
};

// What one call did: the record's fields when it filled the record, the messages shown.
struct FilledRecord {
  CompiledAddress compiled;
  std::uint32_t typeClass;
  std::uint32_t bitAccess;
  std::uint32_t resolved;
  std::string canonical;  // what ReBuildAddress gives for the record
};

struct Outcome {
  std::string text;
  bool result;
  std::optional<FilledRecord> filled;
  std::vector<ShownMessage> messages;
  std::vector<ShownMessage> rebuildMessages;
};

// The host's side of one module: its two address entry points and what they show.
class Validator {
 public:
  Validator(const LoadedModule& module, const ValidateArguments& arguments)
      : arguments_(arguments),
        validate_(RequireFunction<ValidatePlcFunction>(
            module, arguments.silent ? "ValidatePlcWithOutMsg" : "ValidatePlc")),
        rebuild_(RequireFunction<ReBuildAddressFunction>(module, "ReBuildAddress")),
        presenter_(recorder_) {}

  // One fresh record and one call for text.
  Outcome Validate(const std::string& text) {
    AddressRecord record{};
    recorder_.Clear();
    const bool result = validate_(
        &record, text.c_str(), arguments_.checkClass, arguments_.checkSize == "word" ? 1 : 0,
        arguments_.checkClassOption->count() > 0, !arguments_.checkSize.empty());
    Outcome outcome{text, result, std::nullopt, recorder_.Messages(), {}};
    recorder_.Clear();
    if (record.compiled) {
      std::array<char, kAddressTextSize> canonical{};
      rebuild_(&record, canonical.data(), 0);
      outcome.filled = FilledRecord{*record.compiled, record.typeClass, record.bitAccess,
                                    record.resolved, canonical.data()};
      outcome.rebuildMessages = recorder_.Messages();
      delete record.compiled;  // the host's from the moment it is stored
    }
    return outcome;
  }

 private:
  const ValidateArguments& arguments_;
  ValidatePlcFunction validate_;
  ReBuildAddressFunction rebuild_;
  MessageRecorder recorder_;
  ScopedMessagePresenter presenter_;
};

Json OutcomeJson(const Outcome& outcome) {
  Json line{{"text", JsonText(outcome.text)},
            {"result", outcome.result},
            {"filled", outcome.filled.has_value()},
            {"compiled", nullptr},
            {"typeClass", nullptr},
            {"bitAccess", nullptr},
            {"resolved", nullptr},
            {"canonical", nullptr},
            {"messages", MessagesJson(outcome.messages)}};
  if (const std::optional<FilledRecord>& filled = outcome.filled) {
    line["compiled"] = CompiledJson(filled->compiled);
    line["typeClass"] = filled->typeClass;
    line["bitAccess"] = filled->bitAccess;
    line["resolved"] = filled->resolved;
    line["canonical"] = JsonText(filled->canonical);
  }
  if (!outcome.rebuildMessages.empty()) {
    line["rebuildMessages"] = MessagesJson(outcome.rebuildMessages);
  }
  return line;
}

// "'%R0100'  true   compiled 255 9 0 99 3  typeClass 0  bitAccess 0  resolved 1  canonical
// '%R0100'", then the messages.
std::string Readable(const Outcome& outcome) {
  std::ostringstream out;
  out << std::left << std::setw(14) << ("'" + outcome.text + "'") << ' ' << std::setw(5)
      << (outcome.result ? "true" : "false");
  if (const std::optional<FilledRecord>& filled = outcome.filled) {
    out << "  compiled " << std::setw(16) << BytesText(filled->compiled) << " typeClass "
        << filled->typeClass << "  bitAccess " << filled->bitAccess << "  resolved "
        << filled->resolved << "  canonical '" << filled->canonical << "'";
  }
  out << ReadableMessages(outcome.messages, "message")
      << ReadableMessages(outcome.rebuildMessages, "rebuild message");
  return out.str();
}

int RunValidate(const HostOptions& options, const ValidateArguments& arguments) {
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  const std::vector<std::string> texts =
      arguments.texts.empty() ? ReadInputLines("validate") : arguments.texts;
  Validator validator(*module, arguments);
  bool allValid = true;
  for (const std::string& text : texts) {
    const Outcome outcome = validator.Validate(text);
    allValid = allValid && outcome.result;
    std::cout << (arguments.json ? OutcomeJson(outcome).dump() : Readable(outcome)) << '\n';
  }
  return allValid ? kExitTrue : kExitFalse;
}

}  // namespace

Command AddValidateCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand(
      "validate", "Validate address texts (one per line from standard input when none is given)");
  auto arguments = std::make_shared<ValidateArguments>();
  parser->add_flag("--json", arguments->json, "Print one JSON object per text");
  parser->add_flag("--silent", arguments->silent, "Call ValidatePlcWithOutMsg");
  arguments->checkClassOption = parser->add_option(
      "--check-class", arguments->checkClass, "Require this typeClass (0 general memory, 1 other)");
  parser
      ->add_option("--check-size", arguments->checkSize,
                   "Require room for a data item of this size")
      ->check(CLI::IsMember({"bit", "word"}));
  parser->add_option("TEXT", arguments->texts, "Address texts");
  return {parser,
          [arguments](const HostOptions& options) { return RunValidate(options, *arguments); }};
}
