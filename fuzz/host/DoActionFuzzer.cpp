// plchost settings --do ACTION...: an action either is played, with every event a JSON line, or
// is a usage error, one line on standard error that quotes the action so that it reads back as
// given; one refused before anything ran leaves the file as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/InProcessPlchost.h"
#include "host/SettingsSession.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  TheSettingsFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SettingsFile& file = TheSettingsFile();
  const std::vector<std::string> actions = Pieces(data, size, 8);
  std::vector<std::string> arguments{"settings", file.path, "--json"};
  for (const std::string& action : actions) {
    // Taken as it is, whatever it begins with; the empty one is a word of its own.
    if (action.empty()) {
      arguments.insert(arguments.end(), {"--do", ""});
    } else {
      arguments.push_back("--do=" + action);
    }
  }
  file.Reset();
  const PlchostRun run = RunPlchostHere(arguments);
  const auto events = JsonLines(run.output);
  if (run.status == 0) {
    Require(run.errors.empty());
    Require(!events.empty() && events.back()["event"] == "file");
    return 0;
  }
  Require(run.status == 2);
  const std::string_view quoted = OneErrorLine(run, "--do '");
  bool named = false;
  for (const std::string& action : actions) {
    named = named || QuotesText(quoted, action);
  }
  Require(named);
  Require(!events.empty() || FileBytes(file.path) == file.start);
  return 0;
}
