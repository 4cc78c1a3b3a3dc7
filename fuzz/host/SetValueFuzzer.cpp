// plchost settings --set NAME=VALUE...: either "Ok" saves and the file holds each value as given
// (a box's text, a list's entry, a number's tenths), or one line on standard error says why and
// the file is as it was; a usage error quotes the setting so that it reads back as given.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/InProcessPlchost.h"
#include "host/SettingsSession.h"

namespace {

using Json = nlohmann::ordered_json;

char Lower(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                              : character;
}

bool SameText(std::string_view one, std::string_view other) {
  return std::ranges::equal(one, other, {}, Lower, Lower);
}

// What atr show --json shows of a field, as text, for the value given to it.
std::optional<std::string> Shown(const Json& file, const std::string& name) {
  static const std::map<std::string, std::string, std::less<>> kLists{
      {"baud", "baudRate"}, {"parity", "parity"}, {"stop-bits", "stopBits"}};
  static const std::map<std::string, std::string, std::less<>> kNumbers{{"timeout", "timeout"},
                                                                        {"poll", "pollTime"}};
  if (name == "default-id") {
    return file["defaultId"].get<std::string>();
  }
  if (const auto list = kLists.find(name); list != kLists.end()) {
    return file[list->second]["value"].get<std::string>();
  }
  if (const auto number = kNumbers.find(name); number != kNumbers.end()) {
    return std::to_string(file[number->second]["code"].get<unsigned>());
  }
  if (name.starts_with("id")) {
    const unsigned slot = static_cast<unsigned>(std::stoul(name.substr(2)));
    for (const Json& record : file["ids"]) {
      if (record["slot"] == slot) {
        return record["text"].get<std::string>();
      }
    }
    return std::string();
  }
  return std::nullopt;
}

// The value as the field keeps it: a number's tenths as the dialog reads them, blanks around
// it and a plus sign before it allowed, written without leading zeros.
std::string Kept(const std::string& name, const std::string& value) {
  if (name != "timeout" && name != "poll") {
    return value;
  }
  constexpr std::string_view kBlanks = " \t";
  std::string_view number = value;
  number.remove_prefix(std::min(number.find_first_not_of(kBlanks), number.size()));
  number = number.substr(0, number.find_last_not_of(kBlanks) + 1);
  if (number.starts_with('+') && !number.substr(1).starts_with('-')) {
    number.remove_prefix(1);
  }
  long long tenths = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), tenths);
  return error == std::errc() && end == number.data() + number.size() ? std::to_string(tenths)
                                                                      : value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  TheSettingsFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SettingsFile& file = TheSettingsFile();
  const std::vector<std::string> settings = Pieces(data, size, 4);
  std::vector<std::string> arguments{"settings", file.path, "--json"};
  for (const std::string& setting : settings) {
    // Taken as it is, whatever it begins with; the empty one is a word of its own.
    if (setting.empty()) {
      arguments.insert(arguments.end(), {"--set", ""});
    } else {
      arguments.push_back("--set=" + setting);
    }
  }
  file.Reset();
  const PlchostRun run = RunPlchostHere(arguments);
  const auto events = JsonLines(run.output);
  if (run.status == 2) {
    const std::string_view quoted = OneErrorLine(run, "--set '");
    Require(std::ranges::any_of(
        settings, [&](const std::string& setting) { return QuotesText(quoted, setting); }));
    Require(FileBytes(file.path) == file.start);
    return 0;
  }
  if (run.status == 1) {
    OneErrorLine(run, "");
    Require(FileBytes(file.path) == file.start);
    return 0;
  }
  Require(run.status == 0 && run.errors.empty());
  const PlchostRun shown = RunPlchostHere({"atr", "show", "--json", file.path});
  Require(shown.status == 0);
  const Json saved = JsonLines(shown.output).at(0);
  std::map<std::string, std::string> last;  // a field set twice keeps the second value
  for (const std::string& setting : settings) {
    const std::size_t equals = setting.find('=');
    last[setting.substr(0, equals)] = setting.substr(equals + 1);
  }
  for (const auto& [name, value] : last) {
    const std::optional<std::string> held = Shown(saved, name);
    Require(held && SameText(*held, Kept(name, value)));
  }
  return 0;
}
