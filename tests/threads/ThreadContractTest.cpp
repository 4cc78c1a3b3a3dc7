#include <gtest/gtest.h>

#include <thread>

#include "gesnpx/exports.h"
#include "gesnpx/host.h"
#include "gesnpx/platform/window/UserActions.h"
#include "support/LoadedDriver.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFolder.h"
#include "support/WindowRecorder.h"

namespace {

// The settings dialog ends with the number of its Cancel button.
constexpr long kCancelled = 7013;
const std::vector<UserAction> kCancel{Press(DialogKey::Escape)};

// Everything a host installs, installed on the calling thread before any module is loaded; the
// module is loaded afterwards and its settings dialog opened and cancelled.
struct HostOnThisThread {
  HostOnThisThread() : presenter(messages), installed(backend), observer(window) {}

  bool Launch(const std::string& path) {
    driver.emplace(LoadDriver());
    return driver->Entry<LaunchFunction>("LaunchObject")(CString(path.c_str()));
  }

  MessageRecorder messages;
  ScopedMessagePresenter presenter;
  HeadlessBackend backend{kCancel};
  ScopedWindowBackend installed;
  WindowRecorder window;
  ScopedWindowObserver observer;
  std::optional<LoadedModule> driver;
};

TEST(ThreadContract, PartsInstalledBeforeTheLoadServeTheModule) {
  const ScratchFolder folder;
  HostOnThisThread host;
  ASSERT_TRUE(host.Launch(folder.Path("link.atr")));
  EXPECT_EQ(host.window.results, std::vector<long>{kCancelled});

  AddressRecord record{};
  EXPECT_FALSE(host.driver->Entry<ValidatePlcFunction>("ValidatePlc")(&record, "%X0001", 0, 0,
                                                                      false, false));
  const std::vector<ShownMessage> expected{{"Error T02_2:  Invalid Address Type", 0x30, 0}};
  EXPECT_EQ(host.messages.Messages(), expected);
}

// The user-interface thread is the host's, whichever it is: here one the host started.
TEST(ThreadContract, TheDialogRunsOnAnyThreadThatInstalledTheBackend) {
  const ScratchFolder folder;
  std::vector<long> results;
  std::thread ui([&] {
    HostOnThisThread host;
    host.Launch(folder.Path("link.atr"));
    results = host.window.results;
  });
  ui.join();
  EXPECT_EQ(results, std::vector<long>{kCancelled});
}

#if GESNPX_DEBUG_CHECKS
TEST(ThreadContractDeathTest, ADialogOnAnotherThreadStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  EXPECT_DEATH(
      {
        HostOnThisThread host;
        host.driver.emplace(LoadDriver());
        const auto launch = host.driver->Entry<LaunchFunction>("LaunchObject");
        std::thread other([&] { launch(CString(path.c_str())); });
        other.join();
      },
      "gesnpx: a dialog was opened on another thread than the one that installed the window "
      "backend; every host-facing call belongs on the user-interface thread");
}
#endif

}  // namespace
