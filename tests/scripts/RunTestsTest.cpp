// The test command, run on a copy of itself with stand-ins for cmake and ctest that fail where a
// marker file tells them to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

constexpr const char* kCmake = R"(#!/bin/sh
# configure: cmake -S . -B DIR ...; build: cmake --build DIR ...
if [ "$1" = --build ]; then step=build dir=$2; else step=configure dir=$4; fi
echo "$step of $dir ran"
if [ "$step" = build ] && [ -e "progress-$dir" ]; then cat "progress-$dir"; fi
[ ! -e "fail-$step-$dir" ]
)";

// Each suite reports three tests, which the totals below build on. A suite without tests still
// exits with 0, as ctest itself does by default, so the script has to notice the case from the
// text and not from the status.
constexpr const char* kCtest = R"(#!/bin/sh
# ctest --test-dir DIR ...; what it was asked, and the tidy switch it saw, go to DIR/ctest-run
echo "$* TIDY_CHANGED_ONLY=${TIDY_CHANGED_ONLY:-}" >"$2/ctest-run"
if [ -e "no-tests-$2" ]; then echo "No tests were found!!!"; exit 0; fi
echo "100% tests passed, 0 tests failed out of 3"
)";

class RunTestsTest : public testing::Test {
 protected:
  // The scripts are copied, not called in place, so that the build folders they make land in the
  // scratch folder. build-quietly comes along because run-tests is expected to find it beside
  // itself.
  RunTestsTest() {
    std::filesystem::create_directories(folder.Root() / "scripts");
    std::filesystem::create_directories(folder.Root() / "tools");
    for (const char* script : {"run-tests", "build-quietly"}) {
      std::filesystem::copy_file(std::filesystem::path(GESNPX_SOURCE_DIR "/scripts") / script,
                                 folder.Root() / "scripts" / script);
    }
    Write("tools/cmake", kCmake);
    Write("tools/ctest", kCtest);
    for (const char* tool : {"tools/cmake", "tools/ctest"}) {
      std::filesystem::permissions(folder.Root() / tool, std::filesystem::perms::owner_all);
    }
  }

  void Write(const std::string& name, const std::string& text) const {
    WriteBytes(folder.Path(name), Bytes(text.begin(), text.end()));
  }

  // As from a shell that asked for the quick tidy before.
  CommandResult Run(const std::string& arguments = "") const {
    return RunCommand("PATH=" + folder.Path("tools") + ":$PATH JOBS=1 TIDY_CHANGED_ONLY=1 " +
                      folder.Path("scripts/run-tests") + arguments);
  }

  std::string Read(const std::string& name) const {
    const Bytes bytes = ReadBytes(folder.Path(name));
    return {bytes.begin(), bytes.end()};
  }

  ScratchFolder folder;
};

TEST_F(RunTestsTest, LogsStayInsideTheBuildFolders) {
  const CommandResult run = Run();
  EXPECT_EQ(run.status, 0) << run.output;
  // Four suites with three tests each make 12.
  EXPECT_NE(run.output.find("tests: 12 passed, 0 failed\n"), std::string::npos) << run.output;
  for (const char* dir : {"build", "build-asan", "build-i386", "build-fuzz"}) {
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / dir / "configure.log")) << dir;
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / dir / "build.log")) << dir;
  }
  // The whole list is compared, so a log or other file written beside the build folders fails the
  // test.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"build", "build-asan", "build-fuzz",
                                                      "build-i386", "scripts", "tools"}));
}

TEST_F(RunTestsTest, AFailedStepShowsItsNewLogAndASuiteWithoutTestsFails) {
  std::filesystem::create_directories(folder.Root() / "build-asan");
  // An old log is put where the failing configure step belongs; its text must not turn up in the
  // output as if it came from this run.
  Write("build-asan/build.log", "a log of an earlier run\n");
  Write("fail-configure-build-asan", "");
  Write("fail-build-build-i386", "");
  Write("no-tests-build-fuzz", "");
  const CommandResult run = Run();
  EXPECT_EQ(run.status, 1) << run.output;
  // The step's log and the message are matched as one text, which also fixes that the log comes
  // directly before the message.
  EXPECT_NE(run.output.find("configure of build-asan ran\n== asan+ubsan: configure failed"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("build of build-i386 ran\n== i386: build failed"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("an earlier run"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("== fuzz: no test found\n"), std::string::npos) << run.output;
  // Only the x86-64 suite runs its three tests. The failed configure, the failed build and the
  // suite without tests count as one failure each.
  EXPECT_NE(run.output.find("tests: 3 passed, 3 failed\n"), std::string::npos) << run.output;
}

TEST_F(RunTestsTest, EveryStageSaysWhenItStartsAndEndsAndABuildShowsItsProgress) {
  // Five progress lines are expected to give four reports: 3% and 9% share one, while 12%, 57% and
  // 100% get one each.
  const std::string progress =
      "[  3%] Building a\n[  9%] Building b\n[ 12%] Building c\n[ 57%] Linking d\n"
      "[100%] Built target e\n";
  Write("progress-build", progress);
  const CommandResult run = Run();
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string::size_type start = run.output.find("== x86-64: building in build\n");
  const std::string::size_type end = run.output.find("== asan+ubsan: building in build-asan\n");
  ASSERT_NE(start, std::string::npos) << run.output;
  ASSERT_NE(end, std::string::npos) << run.output;
  // Cuts out the first suite's part, from its own opening line up to that of the next suite.
  std::string normal = run.output.substr(start, end - start);
  // Times differ from run to run, so each digit becomes an N. The number of digits still counts:
  // 3% turns into N% and 12% into NN%, and even the name x86-64 turns into xNN-NN.
  for (const char digit : "0123456789") {
    std::replace(normal.begin(), normal.end(), digit, 'N');  // the seconds
  }
  EXPECT_EQ(normal,
            "== xNN-NN: building in build\n"
            "== xNN-NN: build at N% (N s)\n"
            "== xNN-NN: build at NN% (N s)\n"
            "== xNN-NN: build at NN% (N s)\n"
            "== xNN-NN: build at NNN% (N s)\n"
            "== xNN-NN: built in N s; testing\n"
            "NNN% tests passed, N tests failed out of N\n"
            "== xNN-NN: tested in N s\n")
      << run.output;
  // The console gets only a selection of the progress, but the log must keep every line of it.
  const Bytes log = ReadBytes(folder.Path("build/build.log"));
  EXPECT_EQ(std::string(log.begin(), log.end()), "build of build ran\n" + progress)
      << "the whole log";
}

TEST_F(RunTestsTest, CheckBuildsTheNormalSuiteAloneAndRunsItsQuickTestsTidyingWhatChanged) {
  const CommandResult whole = Run();
  ASSERT_EQ(whole.status, 0) << whole.output;
  // The caller's environment asked for the quick tidy with 1; the whole run has to overrule that
  // with 0.
  EXPECT_EQ(Read("build/ctest-run"),
            "--test-dir build -j 1 --output-on-failure --timeout 300 TIDY_CHANGED_ONLY=0\n");
  // The folders of the whole run are removed so that the list of names further down shows only
  // what the check itself builds.
  for (const char* dir : {"build", "build-asan", "build-i386", "build-fuzz"}) {
    std::filesystem::remove_all(folder.Root() / dir);
  }

  const CommandResult check = Run(" --check");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("== x86-64: tested in"), std::string::npos) << check.output;
  EXPECT_TRUE(check.output.ends_with("tests: 3 passed, 0 failed\n")) << check.output;
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"build", "scripts", "tools"}));
  // The label pattern is anchored at both ends because ctest takes it as a regular expression,
  // which would otherwise also match longer labels that merely contain one of these words.
  EXPECT_EQ(Read("build/ctest-run"),
            "--test-dir build -j 1 --output-on-failure --timeout 300 -L "
            "^(unit|gui|display|format|licence|shellcheck|docs|tidy)$ TIDY_CHANGED_ONLY=1\n");
}

TEST_F(RunTestsTest, AnUnknownArgumentIsAUsageErrorThatBuildsNothing) {
  const CommandResult run = Run(" --quick");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "usage: run-tests [--check]\n");
  EXPECT_EQ(run.output, "");
  // Only the two folders made by the fixture are there, so the script gave up before its first
  // configure step.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"scripts", "tools"}));
}

// A tree of three sources, one of which includes a header, with their build's compile commands
// and dependency files, and a stand-in for clang-tidy that notes each source it is given and
// fails on a source whose name says so.
class CheckTidyTest : public testing::Test {
 protected:
  CheckTidyTest() {
    for (const char* name : {"tree/module", "tree/tests", "tree/build/module", "tools"}) {
      std::filesystem::create_directories(folder.Root() / name);
    }
    Write("tree/.clang-tidy", "Checks: bugprone-*\n");
    Write("tree/module/Shared.h", "// shared\n");
    for (const char* source : {"module/A.cpp", "module/B.cpp", "tests/T.cpp"}) {
      Write(std::string("tree/") + source, "// a source\n");
      // Drops the folder from the name: module/A.cpp gives A.cpp. The dependency file of
      // tests/T.cpp therefore lies in build/module as well.
      const std::string object = std::string(source).substr(std::string(source).find('/') + 1);
      // One side is made a std::string so that the texts are compared and not the addresses of two
      // literals. Only A.cpp gets the header as a dependency.
      const std::string includes =
          source == std::string("module/A.cpp") ? " " + folder.Path("tree/module/Shared.h") : "";
      // A rule as the compiler writes it for make: object, colon, source, and after a continued
      // line the headers. For B.cpp and T.cpp that second line is empty.
      Write(
          "tree/build/module/" + object + ".o.d",
          object + ".o: " + folder.Path(std::string("tree/") + source) + " \\\n" + includes + "\n");
      // The entries stay in a member so that a test can write the same commands again in another
      // layout.
      commands_.push_back({{"directory", folder.Path("tree/build/module")},
                           {"command", "/usr/bin/c++ -O2 -o " + object + ".o -c " +
                                           folder.Path(std::string("tree/") + source)},
                           {"file", folder.Path(std::string("tree/") + source)}});
    }
    Write("tree/build/compile_commands.json", commands_.dump(2) + "\n");
    // Answers --version with a fixed text and otherwise notes its fourth argument as the source,
    // so check-tidy has to pass exactly three arguments before it. The word fault is searched for
    // in the text of the source, and finding it gives a warning and status 1.
    Write("tools/clang-tidy",
          "#!/bin/sh\n[ \"$1\" = --version ] && exec echo 'tidy 1'\necho \"$4\" >>" +
              folder.Path("tidied") +
              "\nif grep -q fault \"$4\"; then echo \"$4: warning\"; exit 1; fi\n");
    std::filesystem::permissions(folder.Root() / "tools/clang-tidy",
                                 std::filesystem::perms::owner_all);
  }

  void Write(const std::string& name, const std::string& text) const {
    WriteBytes(folder.Path(name), Bytes(text.begin(), text.end()));
  }

  // The sources the stand-in was given, in order, since the last call; and the run.
  std::pair<std::vector<std::string>, CommandResult> Run(bool changedOnly) const {
    std::filesystem::remove(folder.Root() / "tidied");
    const CommandResult run =
        RunCommand("PATH=" + folder.Path("tools") + ":$PATH JOBS=1 TIDY_CHANGED_ONLY=" +
                   (changedOnly ? "1 " : "0 ") + GESNPX_SOURCE_DIR "/scripts/check-tidy " +
                   folder.Path("tree") + " " + folder.Path("tree/build"));
    std::vector<std::string> tidied;
    const Bytes bytes = ReadBytes(folder.Path("tidied"));
    std::string line;
    for (const std::uint8_t byte : bytes) {
      if (byte == '\n') {
        // Keeps what follows the last slash, so a path that ends in module/A.cpp is noted as
        // A.cpp.
        tidied.push_back(line.substr(line.rfind('/') + 1));
        line.clear();
      } else {
        line += static_cast<char>(byte);
      }
    }
    return {tidied, run};
  }

  ScratchFolder folder;
  nlohmann::ordered_json commands_ = nlohmann::ordered_json::array();
};

// The steps build on each other: each run leaves a record of what passed, and the next one is
// judged against it.
TEST_F(CheckTidyTest, OnlyWhatChangedSinceItPassedIsCheckedAgainWhenOnlyChangesAreAsked) {
  using Names = std::vector<std::string>;
  // With no record yet, asking for changes only still checks both module sources.
  auto [tidied, run] = Run(true);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(tidied, (Names{"A.cpp", "B.cpp"})) << "the tests are not tidied";
  EXPECT_EQ(run.output, "clang-tidy: 2 files checked\n");

  std::tie(tidied, run) = Run(true);
  EXPECT_EQ(tidied, Names{});
  EXPECT_EQ(run.output, "clang-tidy: 0 files checked, 2 unchanged since they passed\n");

  // A.cpp itself stays the same; only its dependency file ties it to the header. B.cpp does not
  // list the header and is left alone.
  Write("tree/module/Shared.h", "// shared, and changed\n");
  std::tie(tidied, run) = Run(true);
  EXPECT_EQ(tidied, Names{"A.cpp"}) << "the source that includes the header";
  Write("tree/.clang-tidy", "Checks: misc-*\n");
  std::tie(tidied, run) = Run(true);
  EXPECT_EQ(tidied, (Names{"A.cpp", "B.cpp"})) << "other checks";

  // Nothing has changed since the last run passed, yet a run that does not ask for changes only
  // must check both sources again.
  std::tie(tidied, run) = Run(false);
  EXPECT_EQ(tidied, (Names{"A.cpp", "B.cpp"})) << "the whole check";
  EXPECT_EQ(run.output, "clang-tidy: 2 files checked\n");
}

// The compile commands are read as JSON, in whatever layout and member order a generator
// writes them.
TEST_F(CheckTidyTest, TheCompileCommandsAreReadInAnyLayout) {
  for (nlohmann::ordered_json& entry : commands_) {
    // An ordered_json keeps its members in the order they were added, so this really moves "file"
    // to the front of the written text; the plain json type would sort them by name.
    entry = nlohmann::ordered_json{
        {"file", entry["file"]}, {"command", entry["command"]}, {"directory", entry["directory"]}};
  }
  // Without an indent everything is written on a single line, unlike the fixture's version with
  // its two-space indent.
  Write("tree/build/compile_commands.json", commands_.dump());
  auto [tidied, run] = Run(true);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(tidied, (std::vector<std::string>{"A.cpp", "B.cpp"}));
  EXPECT_EQ(run.output, "clang-tidy: 2 files checked\n");
  // The second run shows that unchanged sources are recognised from this layout too, not only
  // found in it.
  std::tie(tidied, run) = Run(true);
  EXPECT_EQ(run.output, "clang-tidy: 0 files checked, 2 unchanged since they passed\n");
}

TEST_F(CheckTidyTest, ASourceWithFaultFailsTheCheckAndIsCheckedAgainNextTime) {
  Write("tree/module/B.cpp", "// a fault\n");
  auto [tidied, run] = Run(true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(tidied, (std::vector<std::string>{"A.cpp", "B.cpp"}));
  EXPECT_NE(run.output.find("B.cpp: warning\n"), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with("clang-tidy: 2 files checked, 1 with faults\n")) << run.output;
  // B.cpp has not changed, but it never passed, so it is checked again, while A.cpp is skipped.
  // The one with faults is among the checked files, not in addition to them.
  std::tie(tidied, run) = Run(true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(tidied, std::vector<std::string>{"B.cpp"});
  EXPECT_TRUE(run.output.ends_with(
      "clang-tidy: 1 files checked, 1 unchanged since they passed, 1 with faults\n"))
      << run.output;
}

TEST(RunBenchmarksTest, SaysOnceWhyTheLibraryWarnsAndLeavesTheWarningOut) {
  const ScratchFolder folder;
  std::filesystem::create_directories(folder.Root() / "bin");
  for (const char* name : {"bin/bench_a", "bin/bench_b"}) {
    // The warning goes to the error stream and the result to standard output, as two separate
    // streams that the script has to treat differently.
    const std::string program =
        "#!/bin/sh\necho '***WARNING*** Library was built as DEBUG. Timings may be affected.' "
        ">&2\necho 'BM_Thing 12 ns'\n";
    WriteBytes(folder.Path(name), Bytes(program.begin(), program.end()));
    std::filesystem::permissions(folder.Path(name), std::filesystem::perms::owner_all);
  }
  const CommandResult run =
      RunCommand(GESNPX_SOURCE_DIR "/scripts/run-benchmarks " + folder.Root().string());
  EXPECT_EQ(run.status, 0) << run.errors;
  // Both programs warn, but the note appears once, ahead of the first result, and the programs
  // follow in the order of their names.
  EXPECT_EQ(run.output,
            "note: Debian's libbenchmark was built with assertions, so it warns 'Library was "
            "built as DEBUG'; that is the library's own build: the code measured here is a "
            "Release build\n"
            "== bench_a\nBM_Thing 12 ns\n== bench_b\nBM_Thing 12 ns\n");
  // Neither copy of the warning may get through to the caller.
  EXPECT_EQ(run.errors, "");
}

}  // namespace
