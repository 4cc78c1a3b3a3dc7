// plchost validate: ValidatePlc on each address text, and the canonical text of each record it
// fills.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JsonWriter.h"
#include "ModuleSession.h"
#include "StandardInput.h"
#include "StandardOutput.h"
#include "Utf8.h"
#include "commands/AddressExplain.h"
#include "commands/AddressOutput.h"
#include "commands/Commands.h"
#include "gesnpx/exports.h"

namespace {

struct ValidateArguments {
  bool json = false;
  bool silent = false;
  bool explain = false;
  std::uint32_t checkClass = 0;
  CLI::Option* checkClassOption = nullptr;
  std::string checkSize;  // "bit", "word", or empty for no size check
  std::vector<std::string> texts;
};

// What one call did: the record's fields when it filled the record, the messages shown.
struct Outcome {
  std::size_t line = 0;  // of the input, or the text's place among the arguments
  std::string_view text;
  bool result = false;
  bool filled = false;
  CompiledAddress compiled{};
  std::uint32_t typeClass = 0;
  std::uint32_t bitAccess = 0;
  std::uint32_t resolved = 0;
  std::array<char, kAddressTextSize> canonical{};  // what ReBuildAddress gives for the record
  const char* refusedBy = nullptr;                 // the check that refused an address that parsed
  std::string reason;                              // what it asked and what the address is
  // With --explain: what a filled record names, or the rule an unfilled one broke.
  std::optional<AddressMeaning> meaning;
  std::optional<BrokenRule> broken;
  MessageLog messages;
  MessageLog rebuildMessages;
};

// The host's side of one module: its two address entry points and what they show.
class Validator {
 public:
  Validator(const LoadedModule& module, const ValidateArguments& arguments)
      : arguments_(arguments),
        validate_(RequireFunction<ValidatePlcFunction>(
            module, arguments.silent ? "ValidatePlcWithOutMsg" : "ValidatePlc")),
        rebuild_(RequireFunction<ReBuildAddressFunction>(module, "ReBuildAddress")),
        wordData_(arguments.checkSize == "word" ? 1 : 0),
        checkClass_(arguments.checkClassOption->count() > 0),
        checkSize_(!arguments.checkSize.empty()) {}

  // One fresh record and one call for text, whose data() is a C string; the outcome lasts
  // until the next call.
  const Outcome& Validate(std::size_t line, std::string_view text) {
    AddressRecord record{};
    outcome_.line = line;
    outcome_.text = text;
    outcome_.messages.Clear();
    outcome_.rebuildMessages.Clear();
    {
      const ScopedMessagePresenter presenter(outcome_.messages);
      outcome_.result = validate_(&record, text.data(), arguments_.checkClass, wordData_,
                                  checkClass_, checkSize_);
    }
    outcome_.filled = record.compiled != nullptr;
    if (outcome_.filled) {
      const ScopedMessagePresenter presenter(outcome_.rebuildMessages);
      outcome_.canonical = {};
      rebuild_(&record, outcome_.canonical.data(), 0);
      outcome_.compiled = *record.compiled;
      outcome_.typeClass = record.typeClass;
      outcome_.bitAccess = record.bitAccess;
      outcome_.resolved = record.resolved;
      delete record.compiled;  // the host's from the moment it is stored
    }
    outcome_.refusedBy = nullptr;
    if (outcome_.filled && !outcome_.result) {
      ExplainRefusal();
    }
    outcome_.meaning.reset();
    outcome_.broken.reset();
    if (arguments_.explain && outcome_.filled) {
      outcome_.meaning = Meaning(outcome_.compiled, outcome_.bitAccess != 0);
    } else if (arguments_.explain) {
      outcome_.broken =
          RuleBroken(text, [this](const std::string& candidate) { return Passes(candidate); });
    }
    return outcome_;
  }

 private:
  // Whether the module takes text as an address, with no check; what it shows goes unseen.
  bool Passes(const std::string& text) {
    MessageLog unseen;
    const ScopedMessagePresenter presenter(unseen);
    AddressRecord record{};
    const bool passes = validate_(&record, text.c_str(), 0, 0, false, false);
    delete record.compiled;
    return passes;
  }

  // An address that parsed and was refused all the same: the class check, which comes first,
  // or the size check.
  void ExplainRefusal() {
    if (arguments_.checkClassOption->count() > 0 && outcome_.typeClass != arguments_.checkClass) {
      outcome_.refusedBy = "class";
      outcome_.reason = "class check: asked for typeClass " +
                        std::to_string(arguments_.checkClass) + ", the address has typeClass " +
                        std::to_string(outcome_.typeClass);
    } else if (arguments_.checkSize == "bit") {
      outcome_.refusedBy = "size";
      outcome_.reason = "size check: asked for a bit, the address holds words";
    } else {
      outcome_.refusedBy = "size";
      outcome_.reason = "size check: asked for a word, the address is at bit " +
                        std::to_string(outcome_.compiled.bit) +
                        " of a word, and a word starts only at bit 0";
    }
  }

  const ValidateArguments& arguments_;
  ValidatePlcFunction validate_;
  ReBuildAddressFunction rebuild_;
  // The checks asked for, as ValidatePlc takes them, read from the arguments once.
  std::int32_t wordData_;
  bool checkClass_;
  bool checkSize_;
  Outcome outcome_;
};

void WriteExplanation(JsonWriter& json, const Outcome& outcome) {
  json.BeginObject();
  if (const auto& meaning = outcome.meaning) {
    json.Key("type");
    json.String(meaning->letters);
    json.Key("name");
    json.String(meaning->name);
    json.Key("holds");
    json.String(meaning->holds);
    json.Key("access");
    json.String(meaning->bitAccess ? "bit" : "word");
    json.Key("first");
    json.Number(meaning->first);
    json.Key("last");
    json.Number(meaning->last);
    json.Key("every");
    json.Number(meaning->step);
    json.Key("id");
    json.String(meaning->id);
  } else {
    json.Key("rule");
    json.String(outcome.broken->rule);
    json.Key("suggestion");
    outcome.broken->suggestion ? json.Latin1(*outcome.broken->suggestion) : json.Null();
  }
  json.EndObject();
}

void WriteJson(JsonWriter& json, const Outcome& outcome) {
  json.BeginObject();
  json.Key("line");
  json.Number(outcome.line);
  json.Key("text");
  json.Latin1(outcome.text);
  json.Key("result");
  json.Bool(outcome.result);
  json.Key("filled");
  json.Bool(outcome.filled);
  json.Key("compiled");
  outcome.filled ? WriteCompiled(json, outcome.compiled) : json.Null();
  // The record's numbers, null when it was not filled.
  const auto number = [&json, &outcome](const auto& key, std::uint32_t value) {
    json.Key(key);
    outcome.filled ? json.Number(value) : json.Null();
  };
  number("typeClass", outcome.typeClass);
  number("bitAccess", outcome.bitAccess);
  number("resolved", outcome.resolved);
  json.Key("canonical");
  outcome.filled ? json.Latin1(outcome.canonical.data()) : json.Null();
  if (outcome.refusedBy) {
    json.Key("refusedBy");
    json.String(outcome.refusedBy);
    json.Key("reason");
    json.String(outcome.reason);
  }
  json.Key("messages");
  WriteMessages(json, outcome.messages.Messages());
  if (!outcome.rebuildMessages.Messages().empty()) {
    json.Key("rebuildMessages");
    WriteMessages(json, outcome.rebuildMessages.Messages());
  }
  if (outcome.meaning || outcome.broken) {
    json.Key("explain");
    WriteExplanation(json, outcome);
  }
  json.EndObject();
}

// A text as it was read, on the line that tells of it: Latin-1 as UTF-8, its control characters
// escaped, so that no text reads as a line of its own. Most texts are plain ASCII, copied.
void AppendEchoed(StandardOutput& out, std::string_view text) {
  if (std::ranges::all_of(text, [](char character) {
        return character >= ' ' && character < 0x7F && character != '"' && character != '\\';
      })) {
    out.Append(text);
  } else {
    out.Append(EscapedLatin1(text));
  }
}

// "'%R0100'  true   compiled 255 9 0 99 3  typeClass 0  bitAccess 0  resolved 1  canonical
// '%R0100'", then the messages.
void AppendReadable(StandardOutput& out, const Outcome& outcome) {
  AppendNumber(out, static_cast<std::uint32_t>(outcome.line));
  out.Append(": ");
  const std::size_t start = out.Size();
  out.Append('\'');
  AppendEchoed(out, outcome.text);
  out.Append('\'');
  PadFrom(out, start, 14);
  out.Append(' ');
  out.Append(outcome.result ? "true " : "false");
  if (outcome.filled) {
    out.Append("  compiled ");
    const std::size_t bytes = out.Size();
    AppendBytes(out, outcome.compiled);
    PadFrom(out, bytes, 16);
    out.Append(" typeClass ");
    AppendNumber(out, outcome.typeClass);
    out.Append("  bitAccess ");
    AppendNumber(out, outcome.bitAccess);
    out.Append("  resolved ");
    AppendNumber(out, outcome.resolved);
    out.Append("  canonical '");
    out.Append(std::string_view(outcome.canonical.data()));
    out.Append('\'');
  }
  if (outcome.refusedBy) {
    out.Append("  refused by the ");
    out.Append(outcome.reason);
  }
  AppendReadableMessages(out, outcome.messages.Messages(), "message");
  AppendReadableMessages(out, outcome.rebuildMessages.Messages(), "rebuild message");
  if (outcome.meaning || outcome.broken) {
    out.EndLine();
    AppendNumber(out, static_cast<std::uint32_t>(outcome.line));
    out.Append(":   explain: ");
    out.Append(
        EscapedText(outcome.meaning ? Describe(*outcome.meaning) : Describe(*outcome.broken)));
  }
}

struct NumberedText {
  std::size_t line;
  std::string_view text;
};

// Validates each text that next gives until it gives nothing, each with its line.
template <typename NextText>
int ValidateEach(const LoadedModule& module, const ValidateArguments& arguments, NextText next) {
  Validator validator(module, arguments);
  StandardOutput output;
  JsonWriter json(output);
  bool allValid = true;
  while (const std::optional<NumberedText> text = next()) {
    const Outcome& outcome = validator.Validate(text->line, text->text);
    allValid = allValid && outcome.result;
    arguments.json ? WriteJson(json, outcome) : AppendReadable(output, outcome);
    output.EndLine();
  }
  return allValid ? kExitTrue : kExitFalse;
}

int RunValidate(const HostOptions& options, const ValidateArguments& arguments) {
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  if (!arguments.texts.empty()) {
    std::size_t index = 0;
    return ValidateEach(*module, arguments, [&]() -> std::optional<NumberedText> {
      if (index == arguments.texts.size()) {
        return std::nullopt;
      }
      ++index;
      return NumberedText{index, arguments.texts[index - 1]};
    });
  }
  InputLines input("validate");
  return ValidateEach(*module, arguments, [&input]() -> std::optional<NumberedText> {
    const std::optional<std::string_view> line = input.NextEntry();
    if (!line) {
      return std::nullopt;
    }
    return NumberedText{input.Number(), *line};
  });
}

}  // namespace

Command AddValidateCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand(
      "validate", "Validate address texts (one per line from standard input when none is given)");
  auto arguments = std::make_shared<ValidateArguments>();
  parser->add_flag("--json", arguments->json, "Print one JSON object per text");
  parser->add_flag("--silent", arguments->silent, "Call ValidatePlcWithOutMsg");
  parser->add_flag("--explain", arguments->explain,
                   "Add what each address names, or the rule a text breaks and the nearest "
                   "text that passes");
  arguments->checkClassOption = parser->add_option(
      "--check-class", arguments->checkClass, "Require this typeClass (0 general memory, 1 other)");
  arguments->checkClassOption->check(CLI::Range(0, 1));
  parser
      ->add_option("--check-size", arguments->checkSize,
                   "Require room for a data item of this size")
      ->check(CLI::IsMember({"bit", "word"}));
  parser->add_option("TEXT", arguments->texts, "Address texts");
  return {parser,
          [arguments](const HostOptions& options) { return RunValidate(options, *arguments); }};
}
