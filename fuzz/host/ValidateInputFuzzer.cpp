// Lines of plchost validate input, in every output mode: a line never ends the run unless it is
// one plchost refuses (a NUL byte, too long), and then with one line on standard error that
// names it after the results of the lines before; every entry gets its result, whose JSON is
// UTF-8 and holds the text as read, and whose readable lines no text breaks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JsonText.h"
#include "host/InProcessPlchost.h"

namespace {

constexpr std::size_t kLongestLine = 4096;

struct Line {
  std::size_t number;
  std::string_view text;  // without its line end
};

bool IsEntry(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\v\f\r");
  return first != std::string_view::npos && text[first] != '#';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte picks the options, the rest is standard input.
  const std::uint8_t options = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> arguments{"validate"};
  const bool json = (options & 1) != 0;
  const bool explain = (options & 2) != 0;
  if (json) {
    arguments.emplace_back("--json");
  }
  if (explain) {
    arguments.emplace_back("--explain");
  }
  if ((options & 4) != 0) {
    arguments.emplace_back("--silent");
  }
  if ((options & 8) != 0) {
    arguments.insert(arguments.end(), {"--check-class", (options & 16) != 0 ? "1" : "0"});
  }
  if ((options & 32) != 0) {
    arguments.insert(arguments.end(), {"--check-size", (options & 64) != 0 ? "word" : "bit"});
  }

  // The entries up to the first line refused, as the property reads the input.
  std::vector<Line> entries;
  std::size_t refusedAt = 0;
  std::size_t number = 0;
  for (std::size_t start = 0; start < input.size() && refusedAt == 0;) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    std::string_view text = input.substr(start, end - start);
    start = end + 1;
    ++number;
    if (text.substr(0, kLongestLine + 1).find('\0') != std::string_view::npos) {
      refusedAt = number;
      break;
    }
    if (text.ends_with('\r')) {
      text.remove_suffix(1);
    }
    if (text.size() > kLongestLine) {
      refusedAt = number;
    } else if (IsEntry(text)) {
      entries.push_back({number, text});
    }
  }

  const PlchostRun run = RunPlchostHere(arguments, input);
  std::vector<std::string_view> lines;
  Require(SplitLines(run.output, lines));
  if (refusedAt != 0) {
    Require(run.status == 2);
    const std::string_view reason =
        OneErrorLine(run, "validate: line " + std::to_string(refusedAt) + ": ");
    Require(reason == "holds a NUL byte" || reason == "is longer than 4096 bytes");
  } else {
    Require(run.status == 0 || run.status == 1);
    Require(run.errors.empty());
  }
  if (json) {
    const auto results = JsonLines(run.output);
    Require(results.size() == entries.size());
    bool allValid = true;
    for (std::size_t index = 0; index < results.size(); ++index) {
      Require(results[index]["line"] == entries[index].number);
      Require(results[index]["text"] == JsonText(entries[index].text));
      Require(results[index].contains("explain") == explain);
      allValid = allValid && results[index]["result"] == true;
    }
    Require(refusedAt != 0 || run.status == (allValid ? 0 : 1));
  } else {
    Require(IsUtf8(run.output));
    Require(lines.size() == entries.size() * (explain ? 2 : 1));
    for (std::size_t index = 0; index < lines.size(); ++index) {
      const std::string line = std::to_string(entries[index / (explain ? 2 : 1)].number);
      Require(
          lines[index].starts_with(line + (explain && index % 2 == 1 ? ":   explain: " : ": '")));
    }
  }
  return 0;
}
