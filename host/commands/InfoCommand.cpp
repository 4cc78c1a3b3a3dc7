/*
 * Prints what the loaded module says it is, for the info subcommand and for --version. RunInfo
 * opens the module, reads its exported codes and name, has its PlcDetails function fill a record,
 * and gathers everything in one ordered JSON object. Both the JSON line and the readable listing
 * are printed from that object, so they share their fields and their order. PrintVersion prints
 * only the name, with the same line layout.
 */
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "JsonText.h"
#include "JsonWriter.h"
#include "ModuleSession.h"
#include "commands/Commands.h"
#include "gesnpx/exports.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Text(const CString& text) {
  return std::string(text.View());
}

Json DetailsJson(const PlcDetailsRecord& details) {
  // Each entry is a pair that begins with a string, which makes the library build an object and
  // not an array.
  return Json{
      {"displayName", Text(details.displayName)},
      {"shortName", Text(details.shortName)},
      {"mfgCode", details.mfgCode},
      {"modelCode", details.modelCode},
      {"protocolCode", details.protocolCode},
      {"mfgName", Text(details.mfgName)},
      {"modelName", Text(details.modelName)},
      {"protocolName", Text(details.protocolName)},
      {"helpFileName", Text(details.helpFileName)},
      {"number1", details.number1},
      {"number2", details.number2},
      {"number3", details.number3},
      {"number4", details.number4},
      {"number5", details.number5},
      {"number6", details.number6},
      {"number7", details.number7},
      {"flag1", details.flag1},
      {"flag2", details.flag2},
      {"flag3", details.flag3},
  };
}

// "Plc_Name           GE …": a name, then its value from the 20th column.
std::string ReadableLine(const std::string& key, const Json& value) {
  // A key may have at most 19 characters, or the unsigned subtraction wraps round; Plc_Name has 8
  // and gets 11 spaces. Strings go through get because dump would put them in quotes.
  return key + std::string(19 - key.size(), ' ') +
         (value.is_string() ? value.get<std::string>() : value.dump());
}

void PrintReadable(const Json& info) {
  for (const auto& [key, value] : info.items()) {
    if (key == "details") {
      std::cout << "details:\n";
      for (const auto& [field, fieldValue] : value.items()) {
        // The longest key that DetailsJson gives has 12 characters, so at least two spaces follow
        // it; 14 is the limit.
        std::cout << "  " << field << std::string(14 - field.size(), ' ')
                  << (fieldValue.is_string() ? fieldValue.get<std::string>() : fieldValue.dump())
                  << '\n';
      }
    } else {
      std::cout << ReadableLine(key, value) << '\n';
    }
  }
}

int RunInfo(const HostOptions& options, bool json) {
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  // The host's record may be longer than the module's part of it.
  PlcDetailsRecord details{};
  // Members that the call does not write keep the values the initialiser gave them.
  RequireFunction<PlcDetailsFunction>(*module, "PlcDetails")(&details);

  const Json info{
      {"Plc_Mfg_Code", *RequireData<std::uint8_t>(*module, "Plc_Mfg_Code")},
      {"Plc_Model_Code", *RequireData<std::uint8_t>(*module, "Plc_Model_Code")},
      {"Plc_Protocol_code", *RequireData<std::uint8_t>(*module, "Plc_Protocol_code")},
      {"Plc_Name", Text(*RequireData<CString>(*module, "Plc_Name"))},
      {"details", DetailsJson(details)},
  };
  if (json) {
    PrintJsonLine(info);
  } else {
    PrintReadable(info);
  }
  return kExitTrue;
}

}  // namespace

int PrintVersion(const HostOptions& options, std::string_view versionLine) {
  // The version is known whether the module loads or not.
  std::cout << versionLine << '\n' << std::flush;
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  std::cout << ReadableLine("Plc_Name", Text(*RequireData<CString>(*module, "Plc_Name"))) << '\n';
  return kExitTrue;
}

Command AddInfoCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand("info", "Print the module's identity and details record");
  // Parsing sets this flag after the function has returned, so the handler shares its ownership
  // and reads it only when it runs.
  auto json = std::make_shared<bool>(false);
  parser->add_flag("--json", *json, "Print one JSON object");
  return {parser, [json](const HostOptions& options) { return RunInfo(options, *json); }};
}
