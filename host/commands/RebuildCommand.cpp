// plchost rebuild: ReBuildAddress on a record that holds the given compiled address.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JsonWriter.h"
#include "ModuleSession.h"
#include "StandardInput.h"
#include "StandardOutput.h"
#include "commands/AddressOutput.h"
#include "commands/Commands.h"
#include "gesnpx/exports.h"

namespace {

// The numbers stay as text until Parse checks them. An empty list means that the records come from
// standard input.
struct RebuildArguments {
  bool json = false;
  bool silent = false;
  std::vector<std::string> numbers;
};

// The five bytes of a compiled address and the record's bitAccess.
struct RebuildInput {
  CompiledAddress compiled;
  std::uint32_t bitAccess;
};

constexpr std::uint32_t kDefaultBitAccess = 1;
constexpr const char* kUsage = "expected five bytes (0 to 255) and an optional bitAccess";

// Takes the text only if all of it is a decimal number of at most largest. from_chars accepts no
// sign or leading space here and reports a value too big for 32 bits as an error. The end check
// turns away leftovers: "12a" fails although 12 was read, and "256" fails when largest is 255.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t largest) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > largest) {
    return std::nullopt;
  }
  return value;
}

// Five numbers of 0 to 255 and an optional sixth, the bitAccess.
std::optional<RebuildInput> Parse(const std::vector<std::string_view>& numbers) {
  // Checking the count first keeps the indexes below in range: 0 to 4 exist from here on, and 5
  // only when there are six.
  if (numbers.size() != 5 && numbers.size() != 6) {
    return std::nullopt;
  }
  std::array<std::uint8_t, 5> bytes{};
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const std::optional<std::uint32_t> byte = Number(numbers[index], 255);
    if (!byte) {
      return std::nullopt;
    }
    bytes[index] = static_cast<std::uint8_t>(*byte);
  }
  std::optional<std::uint32_t> bitAccess = kDefaultBitAccess;
  if (numbers.size() == 6) {
    // The full 32-bit range passes, 0 and 4294967295 included. A sixth word that is no number
    // empties the default, and the whole record is refused.
    bitAccess = Number(numbers[5], UINT32_MAX);
  }
  if (!bitAccess) {
    return std::nullopt;
  }
  return RebuildInput{{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]}, *bitAccess};
}

// The words of a line, split where operator>> splits them.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  // The caller reuses one vector for its lines, so the words of the line before must go. The new
  // views point into line and hold only as long as its characters do.
  words.clear();
  for (std::size_t start = line.find_first_not_of(kSpace); start != std::string_view::npos;) {
    // After the last word find_first_of may give npos, the largest size, which min brings down to
    // the end of the line. In "8 70" the words run from 0 to 1 and from 2 to 4.
    const std::size_t end = std::min(line.find_first_of(kSpace, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(kSpace, end);
  }
}

void WriteJson(JsonWriter& json, std::size_t line, const RebuildInput& input, bool result,
               std::string_view text, const std::vector<ShownMessage>& messages) {
  json.BeginObject();
  json.Key("line");
  json.Number(line);
  json.Key("compiled");
  WriteCompiled(json, input.compiled);
  json.Key("bitAccess");
  json.Number(input.bitAccess);
  json.Key("result");
  json.Bool(result);
  json.Key("text");
  json.Latin1(text);
  json.Key("messages");
  WriteMessages(json, messages);
  json.EndObject();
}

void AppendReadable(StandardOutput& out, std::size_t line, const RebuildInput& input, bool result,
                    std::string_view text, const std::vector<ShownMessage>& messages) {
  AppendNumber(out, static_cast<std::uint32_t>(line));
  out.Append(": ");
  // Taken after the line number, so that the number's own width is not counted in the padding of
  // the bytes.
  const std::size_t start = out.Size();
  AppendBytes(out, input.compiled);
  PadFrom(out, start, 18);
  out.Append("bitAccess ");
  const std::size_t bitAccess = out.Size();
  AppendNumber(out, input.bitAccess);
  PadFrom(out, bitAccess, 3);
  out.Append(result ? " true  '" : " false '");
  out.Append(text);
  out.Append('\'');
  AppendReadableMessages(out, messages, "message");
}

// Rebuilds each record and prints what came of it, one line each.
class Rebuilder {
 public:
  Rebuilder(const LoadedModule& module, const RebuildArguments& arguments)
      : json_(arguments.json),
        rebuild_(RequireFunction<ReBuildAddressFunction>(
            module, arguments.silent ? "ReBuildAddressWithOutMsg" : "ReBuildAddress")),
        presenter_(recorder_),
        writer_(output_) {}

  // line: of the input, or 1 for the arguments.
  void Rebuild(std::size_t line, RebuildInput input) {
    AddressRecord record{};
    // input is this call's own copy, so the pointer holds through the call and the printing after
    // it.
    record.compiled = &input.compiled;
    record.bitAccess = input.bitAccess;
    // Zeroed, so that the text reads as empty if the call writes nothing.
    std::array<char, kAddressTextSize> text{};
    // One recorder serves all records; emptying it keeps the messages of an earlier record out of
    // this one's line.
    recorder_.Clear();
    const bool result = rebuild_(&record, text.data(), 0);
    // A failure sticks: results of true, false, true end in kExitFalse. With no records at all the
    // status stays kExitTrue.
    allRebuilt_ = allRebuilt_ && result;
    if (json_) {
      WriteJson(writer_, line, input, result, text.data(), recorder_.Messages());
    } else {
      AppendReadable(output_, line, input, result, text.data(), recorder_.Messages());
    }
    output_.EndLine();
  }

  int Status() const { return allRebuilt_ ? kExitTrue : kExitFalse; }

 private:
  bool json_;
  ReBuildAddressFunction rebuild_;
  // Members are built in the order declared here. The presenter takes the recorder and the writer
  // takes the output, so each must stay below the one it uses.
  MessageLog recorder_;
  ScopedMessagePresenter presenter_;
  StandardOutput output_;
  JsonWriter writer_;
  bool allRebuilt_ = true;
};

int RunRebuild(const HostOptions& options, const RebuildArguments& arguments) {
  std::optional<RebuildInput> given;
  // Parsed before the module is opened, so bad arguments end the run without loading it.
  if (!arguments.numbers.empty()) {
    given = Parse({arguments.numbers.begin(), arguments.numbers.end()});
    if (!given) {
      std::cerr << "plchost: rebuild: " << kUsage << '\n';
      return kExitUsage;
    }
  }
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  Rebuilder rebuilder(*module, arguments);
  if (given) {
    rebuilder.Rebuild(1, *given);
    return rebuilder.Status();
  }
  InputLines lines("rebuild");
  std::vector<std::string_view> words;
  while (const std::optional<std::string_view> line = lines.NextEntry()) {
    SplitWords(*line, words);
    const std::optional<RebuildInput> input = Parse(words);
    if (!input) {
      std::cerr << "plchost: rebuild: line " << lines.Number() << ": " << kUsage << '\n';
      // The first bad line ends the run with the usage code, whatever the earlier records gave;
      // those have already been rebuilt.
      return kExitUsage;
    }
    rebuilder.Rebuild(lines.Number(), *input);
  }
  return rebuilder.Status();
}

}  // namespace

Command AddRebuildCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand(
      "rebuild",
      "Rebuild the text of a compiled address (lines of five or six numbers from standard "
      "input when none are given)");
  // The options are bound to this struct's members and filled after this function returns, so the
  // handler's shared pointer has to keep it alive.
  auto arguments = std::make_shared<RebuildArguments>();
  parser->add_flag("--json", arguments->json, "Print one JSON object per record");
  parser->add_flag("--silent", arguments->silent, "Call ReBuildAddressWithOutMsg");
  parser->add_option("BYTES", arguments->numbers,
                     "id type offsetHigh offsetLow bit [bitAccess], bitAccess 1 by default");
  return {parser,
          [arguments](const HostOptions& options) { return RunRebuild(options, *arguments); }};
}
