/*
 * Compares the names that the built driver makes visible with a fixed list, by running the nm
 * program on the library and parsing its output. The sets must be equal, so an extra name fails
 * the test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/LoadedDriver.h"
#include "tests/support/RunCommand.h"

namespace {

// Every name that the driver's dynamic symbol table defines.
std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  // The posix format puts the name first on each line, which the parsing below relies on.
  const CommandResult nm =
      RunCommand(std::string(NM_PROGRAM) + " -D --defined-only --format=posix " + library);
  EXPECT_EQ(nm.status, 0) << nm.errors;
  std::set<std::string> names;
  std::istringstream lines(nm.output);
  std::string name;
  std::string rest;
  // Takes the first word and drops the rest of the line, so the type and address never pass for
  // names.
  while (lines >> name && std::getline(lines, rest)) {
    names.insert(name);
  }
  return names;
}

TEST(ExportTableTest, OnlyTheExportsAndTheEntryPointAreVisible) {
  const std::set<std::string> expected{
      "CreateAtrFileWithDefaultAttributes",
      "IsAtrFileExist",
      "IsAtrFileMatchingWithPLCDll",
      "LaunchObject",
      "LaunchObjectTolvText",
      "DllMain",
      "PlcDetails",
      "Plc_Mfg_Code",
      "Plc_Model_Code",
      "Plc_Name",
      "Plc_Protocol_code",
      "ReBuildAddress",
      "ReBuildAddressWithOutMsg",
      "ValidatePlc",
      "ValidatePlcWithOutMsg",
  };
  EXPECT_EQ(DefinedDynamicSymbols(kDriverPath), expected);
}

}  // namespace
