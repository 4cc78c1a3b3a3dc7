// The test command, run on a copy of itself with stand-ins for cmake and ctest that fail where a
// marker file tells them to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

constexpr const char* kCmake = R"(#!/bin/sh
# configure: cmake -S . -B DIR ...; build: cmake --build DIR ...
if [ "$1" = --build ]; then step=build dir=$2; else step=configure dir=$4; fi
echo "$step of $dir ran"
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

}  // namespace
