#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/LoadedDriver.h"
#include "tests/support/RunCommand.h"

namespace {

TEST(InfoCommandTest, PrintsTheIdentityAsJson) {
  const CommandResult run = RunCommand(PlchostPath() + " info --json");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto info = nlohmann::json::parse(run.output);
  EXPECT_EQ(info["Plc_Mfg_Code"], 2);
  EXPECT_EQ(info["Plc_Model_Code"], 4);
  EXPECT_EQ(info["Plc_Protocol_code"], 0);
  EXPECT_EQ(info["Plc_Name"], "GE Series 90-30 SNPX - Rev A");
  const nlohmann::json expectedDetails{
      {"displayName", "GE Series 90-30 SNPX - Rev A"},
      {"shortName", "GE_SNP_X"},
      {"mfgCode", 2},
      {"modelCode", 4},
      {"protocolCode", 0},
      {"mfgName", "GE"},
      {"modelName", "Series 90-30"},
      {"protocolName", "SNPX"},
      {"helpFileName", "Tavin.hlp"},
      {"number1", 196613},
      {"number2", 196608},
      {"number3", 5},
      {"number4", 4},
      {"number5", 2},
      {"number6", 2},
      {"number7", 1},
      {"flag1", 1},
      {"flag2", 0},
      {"flag3", 1},
  };
  EXPECT_EQ(info["details"], expectedDetails);
}

TEST(InfoCommandTest, PrintsEveryFieldReadably) {
  const CommandResult run = RunCommand(PlchostPath() + " --module " + kDriverPath + " info");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("Plc_Name           GE Series 90-30 SNPX - Rev A\n"),
            std::string::npos);
  EXPECT_NE(run.output.find("  helpFileName  Tavin.hlp\n"), std::string::npos);
  EXPECT_NE(run.output.find("  flag3         1\n"), std::string::npos);
}

struct LoadFailure {
  std::string path;
  std::string reason;
  friend void PrintTo(const LoadFailure& failure, std::ostream* out) { *out << failure.path; }
};

class InfoLoadFailureTest : public testing::TestWithParam<LoadFailure> {};

TEST_P(InfoLoadFailureTest, NamesThePathAndTheReasonOnOneLine) {
  const CommandResult run = RunCommand(PlchostPath() + " --module " + GetParam().path + " info");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors.rfind(
                "plchost: cannot load module " + GetParam().path + ": " + GetParam().reason, 0),
            0u)
      << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line";
}

INSTANTIATE_TEST_SUITE_P(
    Modules, InfoLoadFailureTest,
    testing::Values(LoadFailure{"/nonexistent/libgesnpx.so", "no such file"},
                    LoadFailure{GESNPX_LIBRARY_DIR "/libkorrin.so",
                                "not a module: no entry point DllMain"},
                    LoadFailure{GESNPX_SOURCE_DIR "/CMakeLists.txt", "not a loadable library ("},
                    LoadFailure{REFUSING_MODULE_PATH, "the module refused to attach"}));

TEST(InfoCommandTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(RunCommand(PlchostPath()).status, 2);
  EXPECT_EQ(RunCommand(PlchostPath() + " info --bogus").status, 2);
}

}  // namespace
