// plchost rebuild: ReBuildAddress on a record that holds the given compiled address.
#include <array>
#include <charconv>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MessagesJson.h"
#include "ModuleSession.h"
#include "commands/AddressOutput.h"
#include "commands/Commands.h"
#include "gesnpx/exports.h"

namespace {

using Json = nlohmann::ordered_json;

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

std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t largest) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > largest) {
    return std::nullopt;
  }
  return value;
}

// Five numbers of 0 to 255 and an optional sixth, the bitAccess.
std::optional<RebuildInput> Parse(const std::vector<std::string>& numbers) {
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
    bitAccess = Number(numbers[5], UINT32_MAX);
  }
  if (!bitAccess) {
    return std::nullopt;
  }
  return RebuildInput{{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]}, *bitAccess};
}

// The numbers of each line of standard input.
std::vector<std::vector<std::string>> InputLines() {
  std::vector<std::vector<std::string>> lines;
  for (const std::string& line : ReadInputLines("rebuild")) {
    std::istringstream stream(line);
    std::vector<std::string>& words = lines.emplace_back();
    for (std::string word; stream >> word;) {
      words.push_back(word);
    }
  }
  return lines;
}

std::string Readable(const RebuildInput& input, bool result, const std::string& text,
                     const std::vector<ShownMessage>& messages) {
  std::ostringstream out;
  out << std::left << std::setw(18) << BytesText(input.compiled) << "bitAccess " << std::setw(3)
      << input.bitAccess << ' ' << std::setw(5) << (result ? "true" : "false") << " '" << text
      << "'" << ReadableMessages(messages, "message");
  return out.str();
}

int RunRebuild(const HostOptions& options, const RebuildArguments& arguments) {
  const bool fromInput = arguments.numbers.empty();
  const std::vector<std::vector<std::string>> lines =
      fromInput ? InputLines() : std::vector<std::vector<std::string>>{arguments.numbers};
  std::vector<RebuildInput> inputs;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::optional<RebuildInput> input = Parse(lines[index]);
    if (!input) {
      std::cerr << "plchost: rebuild: "
                << (fromInput ? "line " + std::to_string(index + 1) + ": " : "")
                << "expected five bytes (0 to 255) and an optional bitAccess\n";
      return kExitUsage;
    }
    inputs.push_back(*input);
  }

  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  const auto rebuild = RequireFunction<ReBuildAddressFunction>(
      *module, arguments.silent ? "ReBuildAddressWithOutMsg" : "ReBuildAddress");
  MessageRecorder recorder;
  ScopedMessagePresenter presenter(recorder);
  bool allRebuilt = true;
  for (RebuildInput& input : inputs) {
    AddressRecord record{};
    record.compiled = &input.compiled;
    record.bitAccess = input.bitAccess;
    std::array<char, kAddressTextSize> out{};
    recorder.Clear();
    const bool result = rebuild(&record, out.data(), 0);
    allRebuilt = allRebuilt && result;
    const std::string text(out.data());
    if (arguments.json) {
      std::cout << Json{{"compiled", CompiledJson(input.compiled)},
                        {"bitAccess", input.bitAccess},
                        {"result", result},
                        {"text", JsonText(text)},
                        {"messages", MessagesJson(recorder.Messages())}}
                       .dump()
                << '\n';
    } else {
      std::cout << Readable(input, result, text, recorder.Messages()) << '\n';
    }
  }
  return allRebuilt ? kExitTrue : kExitFalse;
}

}  // namespace

Command AddRebuildCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand(
      "rebuild",
      "Rebuild the text of a compiled address (lines of five or six numbers from standard "
      "input when none are given)");
  auto arguments = std::make_shared<RebuildArguments>();
  parser->add_flag("--json", arguments->json, "Print one JSON object per record");
  parser->add_flag("--silent", arguments->silent, "Call ReBuildAddressWithOutMsg");
  parser->add_option("BYTES", arguments->numbers,
                     "id type offsetHigh offsetLow bit [bitAccess], bitAccess 1 by default");
  return {parser,
          [arguments](const HostOptions& options) { return RunRebuild(options, *arguments); }};
}
