#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "support/MessageRecorder.h"

// The driver module as built, loaded through the platform loader the way a host loads it.
inline constexpr const char* kDriverPath = GESNPX_MODULE_PATH;

// Loads the driver, failing the test when it does not load.
LoadedModule LoadDriver();

// A test with the driver loaded and every message it shows recorded.
class DriverTest : public ::testing::Test {
 protected:
  DriverTest() : presenter_(messages) {}
  void SetUp() override { driver.emplace(LoadDriver()); }
  void TearDown() override { driver.reset(); }

  template <typename Function>
  Function Export(const char* name) const {
    auto function = driver->Entry<Function>(name);
    EXPECT_NE(function, nullptr) << name;
    return function;
  }
  template <typename T>
  T& Data(const char* name) const {
    T* data = driver->Data<T>(name);
    EXPECT_NE(data, nullptr) << name;
    return *data;
  }

  MessageRecorder messages;
  std::optional<LoadedModule> driver;

 private:
  ScopedMessagePresenter presenter_;
};
