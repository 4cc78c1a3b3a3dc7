// Every shell example of the README and of docs/*.md that shows its output, run as a reader
// would from the top of the tree, in document order, against the output shown. In a block
// fenced by ```, a line "$ COMMAND" is a command, and the lines after it up to the next command
// or blank line are what it prints, standard error included. A line "..." stands for any
// number of lines, and "…" within a line for any text there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

struct Example {
  std::string document;
  int line;
  std::string command;
  std::vector<std::string> output;
};

std::vector<Example> ExamplesOf(const std::filesystem::path& path, const std::string& name) {
  const Bytes bytes = ReadBytes(path.string());
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  std::vector<Example> examples;
  bool fenced = false;
  bool inOutput = false;
  int number = 0;
  for (std::string line; std::getline(text, line);) {
    ++number;
    if (line.starts_with("```")) {
      fenced = !fenced;
      inOutput = false;
    } else if (fenced && line.starts_with("$ ")) {
      examples.push_back({name, number, line.substr(2), {}});
      inOutput = true;
    } else if (fenced && inOutput && !line.empty()) {
      examples.back().output.push_back(line);
    } else {
      inOutput = false;
    }
  }
  return examples;
}

std::vector<std::string> LinesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A line shown against a line printed: each "…" stands for any text.
bool LineMatches(std::string_view shown, std::string_view printed) {
  const std::string_view ellipsis = "…";
  const std::size_t first = shown.find(ellipsis);
  if (first == std::string_view::npos) {
    return shown == printed;
  }
  if (!printed.starts_with(shown.substr(0, first))) {
    return false;
  }
  std::string_view rest = shown.substr(first + ellipsis.size());
  printed.remove_prefix(first);
  for (std::size_t at = 0; at <= printed.size(); ++at) {
    if (LineMatches(rest, printed.substr(at))) {
      return true;
    }
  }
  return false;
}

bool Matches(const std::vector<std::string>& shown, std::size_t s,
             const std::vector<std::string>& printed, std::size_t p) {
  if (s == shown.size()) {
    return p == printed.size();
  }
  if (shown[s] == "...") {
    for (std::size_t skipped = p; skipped <= printed.size(); ++skipped) {
      if (Matches(shown, s + 1, printed, skipped)) {
        return true;
      }
    }
    return false;
  }
  return p < printed.size() && LineMatches(shown[s], printed[p]) &&
         Matches(shown, s + 1, printed, p + 1);
}

TEST(DocExamplesTest, EveryExampleShowsWhatItPrints) {
  const std::filesystem::path source = GESNPX_SOURCE_DIR;
  std::vector<Example> examples = ExamplesOf(source / "README.md", "README.md");
  for (const auto& entry : std::filesystem::directory_iterator(source / "docs")) {
    if (entry.path().extension() == ".md") {
      const auto more = ExamplesOf(entry.path(), "docs/" + entry.path().filename().string());
      examples.insert(examples.end(), more.begin(), more.end());
    }
  }
  ASSERT_GE(examples.size(), 9u) << "the examples were found";

  // A tree of the reader's own: the examples and the built plchost where the README has them.
  const ScratchFolder tree;
  std::filesystem::create_directories(tree.Root() / "build" / "bin");
  std::filesystem::create_symlink(PlchostPath(), tree.Root() / "build" / "bin" / "plchost");
  std::filesystem::copy(source / "examples", tree.Root() / "examples",
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(tree.Root() / "examples" / "link.atr");
  for (const Example& example : examples) {
    SCOPED_TRACE(example.document + ":" + std::to_string(example.line) + ": " + example.command);
    // The parentheses keep the example's own redirections inside.
    const CommandResult run =
        RunCommand("(cd '" + tree.Root().string() + "' && " + example.command + ") 2>&1");
    const std::vector<std::string> printed = LinesOf(run.output);
    EXPECT_TRUE(Matches(example.output, 0, printed, 0)) << "printed:\n" << run.output;
  }
}

}  // namespace
