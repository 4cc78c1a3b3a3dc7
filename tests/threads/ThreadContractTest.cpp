#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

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

// Runs the call on a thread of its own and answers what it answered.
template <typename Call>
std::invoke_result_t<Call&> OnAnotherThread(Call call) {
  std::invoke_result_t<Call&> result{};
  std::thread([&] { result = call(); }).join();
  return result;
}

ShownMessage Refusal(const std::string& call) {
  return {call +
              " was refused: it was called on another thread than the user-interface thread, "
              "the one that installed the window backend",
          0x30, 0};
}

// Every export that a second thread calls answers false and does nothing, with one message
// each, while the same calls still work on the thread that installed the backend.
TEST(ThreadContract, EveryExportRefusesAnotherThreadThanTheUserInterfaceThread) {
  const ScratchFolder folder;
  const std::string existing = folder.Path("link.atr");
  const std::string missing = folder.Path("new.atr");
  HostOnThisThread host;
  host.driver.emplace(LoadDriver());
  const LoadedModule& module = *host.driver;
  ASSERT_TRUE(module.Entry<AtrFileFunction>("CreateAtrFileWithDefaultAttributes")(
      CString(existing.c_str())));
  AddressRecord compiled{};
  ASSERT_TRUE(
      module.Entry<ValidatePlcFunction>("ValidatePlc")(&compiled, "%R0001", 0, 0, false, false));
  AddressRecord record{};
  char text[kAddressTextSize] = "untouched";
  PlcDetailsRecord details{};

  const auto validate = [&](const char* name) {
    return [&module, &record, name] {
      return module.Entry<ValidatePlcFunction>(name)(&record, "%R0001", 0, 0, false, false);
    };
  };
  const auto rebuild = [&](const char* name) {
    return [&module, &compiled, &text, name] {
      return module.Entry<ReBuildAddressFunction>(name)(&compiled, text, 0);
    };
  };
  const auto file = [&](const char* name, const std::string& path) {
    return [&module, path, name] {
      return module.Entry<AtrFileFunction>(name)(CString(path.c_str()));
    };
  };
  const auto launch = [&](const char* name) {
    return [&module, &existing, name] {
      return module.Entry<LaunchFunction>(name)(CString(existing.c_str()));
    };
  };
  const std::vector<std::pair<const char*, std::function<bool()>>> calls{
      {"ValidatePlc", validate("ValidatePlc")},
      {"ValidatePlcWithOutMsg", validate("ValidatePlcWithOutMsg")},
      {"ReBuildAddress", rebuild("ReBuildAddress")},
      {"ReBuildAddressWithOutMsg", rebuild("ReBuildAddressWithOutMsg")},
      {"IsAtrFileExist", file("IsAtrFileExist", existing)},
      {"IsAtrFileMatchingWithPLCDll", file("IsAtrFileMatchingWithPLCDll", existing)},
      {"CreateAtrFileWithDefaultAttributes", file("CreateAtrFileWithDefaultAttributes", missing)},
      {"LaunchObject", launch("LaunchObject")},
      {"LaunchObjectTolvText", launch("LaunchObjectTolvText")},
      {"PlcDetails", [&] {
         module.Entry<PlcDetailsFunction>("PlcDetails")(&details);
         return details.displayName.GetLength() != 0;
       }}};
  std::vector<ShownMessage> expected;
  for (const auto& [name, call] : calls) {
    EXPECT_FALSE(OnAnotherThread(call)) << name;
    expected.push_back(Refusal(name));
  }
  EXPECT_EQ(host.messages.Messages(), expected);
  EXPECT_EQ(record.compiled, nullptr);
  EXPECT_STREQ(text, "untouched");
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(host.window.results.empty());  // no dialog opened

  // The refused silent variants left the messages on, and the thread of the backend is served.
  EXPECT_FALSE(
      module.Entry<ValidatePlcFunction>("ValidatePlc")(&record, "%X0001", 0, 0, false, false));
  expected.push_back({"Error T02_2:  Invalid Address Type", 0x30, 0});
  EXPECT_EQ(host.messages.Messages(), expected);
  EXPECT_TRUE(host.Launch(existing));
  EXPECT_EQ(host.window.results, std::vector<long>{kCancelled});
  delete compiled.compiled;
}

TEST(ThreadContract, ALoadOnAnotherThreadIsRefused) {
  HostOnThisThread host;
  const ModuleLoad load = OnAnotherThread([] { return LoadModule(kDriverPath); });
  EXPECT_FALSE(load.module.has_value());
  EXPECT_EQ(load.error, "called on another thread than the user-interface thread");
  EXPECT_EQ(host.messages.Messages(), std::vector<ShownMessage>{Refusal("LoadModule")});
}

// Without a window backend no thread is the user-interface thread by the platform's account,
// also once the host has removed the one it installed.
TEST(ThreadContract, WithoutABackendNoThreadIsRefused) {
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  std::optional<LoadedModule> driver;
  {
    HeadlessBackend backend{kCancel};
    const ScopedWindowBackend installed(backend);
  }
  driver.emplace(OnAnotherThread([] { return std::optional(LoadDriver()); }).value());
  AddressRecord record{};
  EXPECT_TRUE(OnAnotherThread([&] {
    return driver->Entry<ValidatePlcFunction>("ValidatePlc")(&record, "%R0001", 0, 0, false, false);
  }));
  EXPECT_TRUE(messages.Messages().empty());
  delete record.compiled;
}

}  // namespace
