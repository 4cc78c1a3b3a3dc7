/*
 * Runs plchost's validate and rebuild commands on stored lists and compares the exit status and
 * every byte of standard output with stored results. Each GoldenRun in the table at the end
 * becomes one test, which reads its input and its expected output through SourceFile, so both come
 * from the source tree whatever the working directory. Standard error must stay empty even where
 * the status is 1. When the bytes differ, FirstDifference reports only the first line that does.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

// What plchost printed for each input before it streamed its output, kept under golden/.
struct GoldenRun {
  const char* arguments;
  const char* input;   // from the source tree
  const char* golden;  // under tests/host/golden
  int status;
  // GoogleTest finds this function by its argument and uses it to show the parameter of a test,
  // here as the command and its input.
  friend void PrintTo(const GoldenRun& run, std::ostream* out) {
    *out << run.arguments << " <" << run.input;
  }
};

std::string SourceFile(const std::string& path) {
  const Bytes bytes = ReadBytes(GESNPX_SOURCE_DIR "/" + path);
  // An empty file counts as a failure, so a missing or blank golden file cannot match a run that
  // printed nothing.
  EXPECT_FALSE(bytes.empty()) << path;
  return {bytes.begin(), bytes.end()};
}

// The first line where two outputs part, short enough to read where the whole outputs are half
// a megabyte.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream expectedLines(expected);
  std::istringstream actualLines(actual);
  std::string expectedLine;
  std::string actualLine;
  for (int number = 1;; ++number) {
    const bool expectedMore = static_cast<bool>(std::getline(expectedLines, expectedLine));
    const bool actualMore = static_cast<bool>(std::getline(actualLines, actualLine));
    // An output that ends early counts as different at the line it lacks, even if all the lines
    // before it agree.
    if (expectedMore != actualMore || expectedLine != actualLine) {
      return "line " + std::to_string(number) + " expected:\n" + expectedLine + "\nprinted:\n" +
             actualLine;
    }
    if (!expectedMore) {
      return "the last line ends differently";
    }
  }
}

class GoldenOutputTest : public testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenOutputTest, PrintsTheSameBytesAndStatus) {
  const GoldenRun& golden = GetParam();
  const CommandResult run =
      RunCommand(PlchostPath() + " " + golden.arguments, SourceFile(golden.input));
  EXPECT_EQ(run.status, golden.status) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string expected = SourceFile(std::string("tests/host/golden/") + golden.golden);
  // Comparing inside EXPECT_TRUE keeps GoogleTest from printing both outputs in full, as EXPECT_EQ
  // would. The message is built only on failure.
  EXPECT_TRUE(run.output == expected) << FirstDifference(expected, run.output);
}

constexpr const char* kTags = "examples/tags.txt";
constexpr const char* kManyTags = "tests/host/golden/many-tags.txt";
constexpr const char* kTagsRecords = "tests/host/golden/tags-records.txt";
constexpr const char* kManyRecords = "tests/host/golden/many-records.txt";

// Status 1 goes with lists in which at least one entry fails; only the rebuild of the tags'
// records ends with 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, GoldenOutputTest,
    testing::Values(GoldenRun{"validate", kTags, "tags.validate.txt", 1},
                    GoldenRun{"validate --json", kTags, "tags.validate.json", 1},
                    GoldenRun{"validate --json --silent --check-class 0 --check-size word", kTags,
                              "tags.validate-checked.json", 1},
                    GoldenRun{"validate", kManyTags, "many-tags.validate.txt", 1},
                    GoldenRun{"validate --json", kManyTags, "many-tags.validate.json", 1},
                    GoldenRun{"rebuild", kTagsRecords, "tags-records.rebuild.txt", 0},
                    GoldenRun{"rebuild --json", kTagsRecords, "tags-records.rebuild.json", 0},
                    GoldenRun{"rebuild", kManyRecords, "many-records.rebuild.txt", 1},
                    GoldenRun{"rebuild --json", kManyRecords, "many-records.rebuild.json", 1},
                    GoldenRun{"rebuild --json --silent", kManyRecords,
                              "many-records.rebuild-silent.json", 1}));

}  // namespace
