// plchost settings --from -: a document either is a usage error, one line on standard error
// that names --from, with the file as it was, or its values are saved; and what atr show --json
// then prints, read back with --from, gives the same bytes, on a new file and on the file
// itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/InProcessPlchost.h"
#include "host/SettingsSession.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  TheSettingsFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SettingsFile& file = TheSettingsFile();
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  file.Reset();
  const PlchostRun run = RunPlchostHere({"settings", file.path, "--json", "--from", "-"}, document);
  JsonLines(run.output);
  if (run.status != 0) {
    Require(run.status == 1 || run.status == 2);
    OneErrorLine(run, run.status == 2 ? "--from '-': " : "");
    Require(FileBytes(file.path) == file.start);
    return 0;
  }
  Require(run.errors.empty());
  const std::vector<std::uint8_t> saved = FileBytes(file.path);

  const PlchostRun shown = RunPlchostHere({"atr", "show", "--json", file.path});
  Require(shown.status == 0 && JsonLines(shown.output).size() == 1);
  const std::string json = FuzzFolder() + "/shown.json";
  WriteFile(json, std::vector<std::uint8_t>(shown.output.begin(), shown.output.end()));
  const std::string fresh = FuzzFolder() + "/fresh.atr";
  std::remove(fresh.c_str());
  Require(RunPlchostHere({"settings", fresh, "--from", json}).status == 0);
  Require(FileBytes(fresh) == saved);
  Require(RunPlchostHere({"settings", file.path, "--from", json}).status == 0);
  Require(FileBytes(file.path) == saved);
  return 0;
}
