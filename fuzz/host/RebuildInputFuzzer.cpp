// Lines of plchost rebuild input, in every output mode: each entry is five bytes and an optional
// bitAccess, or the run ends there with one line on standard error that names it, after the
// results of the lines before; a result names its line and holds the numbers as read, in JSON
// that is UTF-8.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/InProcessPlchost.h"

namespace {

// The expected message below spells this number out, so the two must change together.
constexpr std::size_t kLongestLine = 4096;

struct Entry {
  // Counted from 1 over all lines, blank ones and comments included.
  std::size_t number;
  std::vector<std::uint64_t> values;  // the five bytes and the bitAccess
};

std::optional<std::uint64_t> Whole(std::string_view word, std::uint64_t most) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be the number: "12a" stops at the a, "+5" does not start, and 256 is
  // above a most of 255.
  if (error != std::errc() || end != word.data() + word.size() || value > most) {
    return std::nullopt;
  }
  return value;
}

// The numbers of a record line, or nothing for a line that is none.
std::optional<std::vector<std::uint64_t>> Record(std::string_view text) {
  std::vector<std::string_view> words;
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  for (std::size_t start = text.find_first_not_of(kSpace); start != std::string_view::npos;) {
    // The last word has no blank after it; min then turns npos into the end of the text.
    const std::size_t end = std::min(text.find_first_of(kSpace, start), text.size());
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(kSpace, end);
  }
  if (words.size() != 5 && words.size() != 6) {
    return std::nullopt;
  }
  std::vector<std::uint64_t> values;
  for (std::size_t index = 0; index < words.size(); ++index) {
    const auto value = Whole(words[index], index < 5 ? 255 : UINT32_MAX);
    if (!value) {
      return std::nullopt;
    }
    values.push_back(*value);
  }
  // A bitAccess left out counts as 1, so a record has six values and values[5] can be read below.
  if (values.size() == 5) {
    values.push_back(1);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // Bit 0 asks for --json and bit 1 for --silent, so 3 gives both; the other bits change nothing.
  // The rest of the data is standard input.
  const std::uint8_t options = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> arguments{"rebuild"};
  const bool json = (options & 1) != 0;
  if (json) {
    arguments.emplace_back("--json");
  }
  if ((options & 2) != 0) {
    arguments.emplace_back("--silent");
  }

  // The input is read here independently of plchost, to know beforehand which lines get a result
  // and which one ends the run. The loop stops at the first refused line, since nothing after it
  // may be answered.
  std::vector<Entry> entries;
  std::size_t refusedAt = 0;
  std::string expectedReason;
  std::size_t number = 0;
  for (std::size_t start = 0; start < input.size() && refusedAt == 0;) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    std::string_view text = input.substr(start, end - start);
    // A last line without a line end still counts, while a line end at the very end starts no
    // further line.
    start = end + 1;
    ++number;
    const std::size_t first = text.find_first_not_of(" \t\v\f\r");
    if (text.substr(0, kLongestLine + 1).find('\0') != std::string_view::npos) {
      // This test comes first and sees 4097 bytes. A NUL at index 4096 gives this reason although
      // the line is also too long; one at index 4097 leaves it to the length.
      refusedAt = number;
      expectedReason = "holds a NUL byte";
    } else if (text.size() - (text.ends_with('\r') ? 1 : 0) > kLongestLine) {
      // One carriage return at the end is not counted, so 4096 bytes and "\r" still pass.
      refusedAt = number;
      expectedReason = "is longer than 4096 bytes";
    } else if (first == std::string_view::npos || text[first] == '#') {
      continue;
    } else if (const auto values = Record(text)) {
      entries.push_back({number, *values});
    } else {
      refusedAt = number;
      expectedReason = "expected five bytes (0 to 255) and an optional bitAccess";
    }
  }

  const PlchostRun run = RunPlchostHere(arguments, input);
  std::vector<std::string_view> lines;
  Require(SplitLines(run.output, lines));
  if (refusedAt != 0) {
    Require(run.status == 2);
    Require(OneErrorLine(run, "rebuild: line " + std::to_string(refusedAt) + ": ") ==
            expectedReason);
  } else {
    // Which of the two it is depends on the entries' results, which are not predicted here.
    Require(run.status == 0 || run.status == 1);
    Require(run.errors.empty());
  }
  // Holds after a refusal too: the lines before it keep their results, with --silent as well.
  Require(lines.size() == entries.size());
  if (json) {
    const auto results = JsonLines(run.output);
    for (std::size_t index = 0; index < results.size(); ++index) {
      const std::vector<std::uint64_t>& values = entries[index].values;
      // Results come in input order, so the same index finds the entry.
      Require(results[index]["line"] == entries[index].number);
      Require(results[index]["compiled"] == nlohmann::ordered_json(std::vector<std::uint64_t>(
                                                values.begin(), values.begin() + 5)));
      Require(results[index]["bitAccess"] == values[5]);
      Require(results[index]["text"].is_string());
    }
  } else {
    Require(IsUtf8(run.output));
    for (std::size_t index = 0; index < lines.size(); ++index) {
      Require(lines[index].starts_with(std::to_string(entries[index].number) + ": "));
    }
  }
  return 0;
}
