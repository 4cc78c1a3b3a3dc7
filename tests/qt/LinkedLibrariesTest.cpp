// What the Qt libraries need at run time, as the dynamic loader reads it: the backend that a
// GUI host ships needs Qt Widgets, Gui and Core only; Qt Test is the automation library's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace {

using testing::UnorderedElementsAre;

// The Qt libraries among the NEEDED entries of a library in the build's library folder.
std::vector<std::string> QtLibrariesNeededBy(const std::string& library) {
  const CommandResult run =
      RunCommand("readelf -d " + std::string(GESNPX_LIBRARY_DIR) + "/" + library);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> needed;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find("(NEEDED)");
    const std::size_t name = line.find("[libQt");
    if (open != std::string::npos && name != std::string::npos) {
      needed.push_back(line.substr(name + 1, line.find(']', name) - name - 1));
    }
  }
  return needed;
}

TEST(LinkedLibrariesTest, TheBackendNeedsQtWidgetsGuiAndCoreOnly) {
  EXPECT_THAT(QtLibrariesNeededBy("libgesnpx-platform-qt.so"),
              UnorderedElementsAre("libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6"));
}

TEST(LinkedLibrariesTest, QtTestIsTheAutomationLibrarysOwn) {
  EXPECT_THAT(QtLibrariesNeededBy("libgesnpx-platform-qt-automation.so"),
              testing::Contains("libQt6Test.so.6"));
}

}  // namespace
