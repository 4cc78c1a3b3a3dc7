// plchost types: every memory type of the driver's memory map, with its limits.
#include <memory>
#include <string>

#include "JsonWriter.h"
#include "ModuleSession.h"
#include "StandardOutput.h"
#include "commands/Commands.h"
#include "commands/MemoryTypes.h"

using namespace gesnpx;  // the address language

namespace {

void WriteRange(JsonWriter& json, const NumberRange& range) {
  json.BeginObject();
  json.Key("first");
  json.Number(range.first);
  json.Key("last");
  json.Number(range.last);
  json.Key("every");
  json.Number(range.step);
  json.EndObject();
}

// type is the index into both kMemoryMap and kMemoryTypeNames, whose equal order is checked when
// MemoryTypes.h is compiled.
void WriteJson(JsonWriter& json, MEMORY_TYPE type) {
  json.BeginObject();
  json.Key("type");
  json.String(kMemoryMap[type].letters);
  json.Key("name");
  json.String(kMemoryTypeNames[type].name);
  json.Key("holds");
  json.String(Holds(type));
  json.Key("typeClass");
  json.Number(IsGeneralMemoryType(type) ? 0 : 1);
  json.Key("bitAccess");
  // A type that holds words has no bit access. Its key is still written, with null, so that the
  // objects all have the same members.
  IsBitType(type) ? WriteRange(json, RangeOf(type, true)) : json.Null();
  json.Key("wordAccess");
  WriteRange(json, RangeOf(type, false));
  json.EndObject();
}

std::string Padded(std::string text, std::size_t width) {
  // Taking the larger size means that a text wider than the column is kept whole and not cut.
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

std::string RangeText(const NumberRange& range) {
  // A step of 1 is left out: 1, 12273 and 8 give "1 to 12273 every 8", while 1, 12288 and 1 give
  // "1 to 12288".
  return std::to_string(range.first) + " to " + std::to_string(range.last) +
         (range.step > 1 ? " every " + std::to_string(range.step) : "");
}

// "I   discrete inputs  bits  typeClass 1  bit access 1 to 12288  word access 1 to 12273 every 8"
void AppendReadable(StandardOutput& out, MEMORY_TYPE type) {
  // Each width leaves two spaces after the longest entry of its column: 2 letters in 4, 27
  // characters of name in 29, and the 12 of "16-bit words" in 14.
  std::string line = Padded(std::string(kMemoryMap[type].letters), 4) +
                     Padded(std::string(kMemoryTypeNames[type].name), 29) +
                     Padded(std::string(Holds(type)), 14) + "typeClass " +
                     (IsGeneralMemoryType(type) ? "0" : "1");
  if (IsBitType(type)) {
    line += "  bit access " + RangeText(RangeOf(type, true));
  }
  line += "  word access " + RangeText(RangeOf(type, false));
  out.Append(line);
}

int RunTypes(const HostOptions& options, bool json) {
  // The types are those of the published map that the module is built from; the module is
  // loaded all the same, so that one that does not load fails this command as it fails others.
  if (!OpenModule(options.modulePath)) {
    return kExitUsage;
  }
  StandardOutput out;
  JsonWriter writer(out);
  for (MEMORY_TYPE type = 0; type < kMemoryMap.size(); ++type) {
    json ? WriteJson(writer, type) : AppendReadable(out, type);
    out.EndLine();
  }
  return kExitTrue;
}

}  // namespace

Command AddTypesCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand(
      "types", "List every memory type of the driver with the numbers each access takes");
  auto json = std::make_shared<bool>(false);
  parser->add_flag("--json", *json, "Print one JSON object per type");
  return {parser, [json](const HostOptions& options) { return RunTypes(options, *json); }};
}
