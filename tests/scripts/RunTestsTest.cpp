// The test command, run on a copy of itself with stand-ins for cmake and ctest that fail where a
// marker file tells them to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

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

constexpr const char* kCtest = R"(#!/bin/sh
# ctest --test-dir DIR ...
if [ -e "no-tests-$2" ]; then echo "No tests were found!!!"; exit 0; fi
echo "100% tests passed, 0 tests failed out of 3"
)";

class RunTestsTest : public testing::Test {
 protected:
  RunTestsTest() {
    std::filesystem::create_directories(folder.Root() / "scripts");
    std::filesystem::create_directories(folder.Root() / "tools");
    std::filesystem::copy_file(GESNPX_SOURCE_DIR "/scripts/run-tests",
                               folder.Root() / "scripts" / "run-tests");
    Write("tools/cmake", kCmake);
    Write("tools/ctest", kCtest);
    for (const char* tool : {"tools/cmake", "tools/ctest"}) {
      std::filesystem::permissions(folder.Root() / tool, std::filesystem::perms::owner_all);
    }
  }

  void Write(const std::string& name, const std::string& text) const {
    WriteBytes(folder.Path(name), Bytes(text.begin(), text.end()));
  }

  CommandResult Run() const {
    return RunCommand("PATH=" + folder.Path("tools") + ":$PATH JOBS=1 " +
                      folder.Path("scripts/run-tests"));
  }

  ScratchFolder folder;
};

TEST_F(RunTestsTest, LogsStayInsideTheBuildFolders) {
  const CommandResult run = Run();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("tests: 12 passed, 0 failed\n"), std::string::npos) << run.output;
  for (const char* dir : {"build", "build-asan", "build-i386", "build-fuzz"}) {
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / dir / "configure.log")) << dir;
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / dir / "build.log")) << dir;
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"build", "build-asan", "build-fuzz",
                                                      "build-i386", "scripts", "tools"}));
}

TEST_F(RunTestsTest, AFailedStepShowsItsNewLogAndASuiteWithoutTestsFails) {
  std::filesystem::create_directories(folder.Root() / "build-asan");
  Write("build-asan/build.log", "a log of an earlier run\n");
  Write("fail-configure-build-asan", "");
  Write("fail-build-build-i386", "");
  Write("no-tests-build-fuzz", "");
  const CommandResult run = Run();
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("configure of build-asan ran\n== asan+ubsan: configure failed"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("build of build-i386 ran\n== i386: build failed"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("an earlier run"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("== fuzz: no test found\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("tests: 3 passed, 3 failed\n"), std::string::npos) << run.output;
}

TEST_F(RunTestsTest, EveryStageSaysWhenItStartsAndEndsAndABuildShowsItsProgress) {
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
  std::string normal = run.output.substr(start, end - start);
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
  const Bytes log = ReadBytes(folder.Path("build/build.log"));
  EXPECT_EQ(std::string(log.begin(), log.end()), "build of build ran\n" + progress)
      << "the whole log";
}

TEST(RunBenchmarksTest, SaysOnceWhyTheLibraryWarnsAndLeavesTheWarningOut) {
  const ScratchFolder folder;
  std::filesystem::create_directories(folder.Root() / "bin");
  for (const char* name : {"bin/bench_a", "bin/bench_b"}) {
    const std::string program =
        "#!/bin/sh\necho '***WARNING*** Library was built as DEBUG. Timings may be affected.' "
        ">&2\necho 'BM_Thing 12 ns'\n";
    WriteBytes(folder.Path(name), Bytes(program.begin(), program.end()));
    std::filesystem::permissions(folder.Path(name), std::filesystem::perms::owner_all);
  }
  const CommandResult run =
      RunCommand(GESNPX_SOURCE_DIR "/scripts/run-benchmarks " + folder.Root().string());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "note: Debian's libbenchmark was built with assertions, so it warns 'Library was "
            "built as DEBUG'; that is the library's own build: the code measured here is a "
            "Release build\n"
            "== bench_a\nBM_Thing 12 ns\n== bench_b\nBM_Thing 12 ns\n");
  EXPECT_EQ(run.errors, "");
}

}  // namespace
