/*
 * Follows the driver through loading, refusal, unloading and loading again. Two things are watched
 * from outside the module: the number of live string blocks and whether its dialog template can be
 * found. Both must return to their former state after an unload or a failed attach.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/string/CString.h"
#include "support/LoadedDriver.h"
#include "support/RegistrationFaults.h"
#include "support/StringBlocks.h"

namespace {

#ifdef PLATFORM_KEEP_MODULES_MAPPED
// Where this is true, freed libraries stay in memory, so the checks that the image has gone are
// skipped.
constexpr bool kFreedModulesStayMapped = true;
#else
constexpr bool kFreedModulesStayMapped = false;
#endif

bool DriverStillMapped() {
  // With RTLD_NOLOAD the library is not loaded, only looked up, but a hit still adds a reference.
  // The dlclose gives it back; without it the driver would stay mapped because of this very
  // question.
  void* handle = dlopen(kDriverPath, RTLD_NOW | RTLD_NOLOAD);
  if (handle) {
    dlclose(handle);
  }
  return handle != nullptr;
}

TEST(LifecycleTest, LoadBuildsTheTextsAndUnloadReleasesThemAll) {
  // Every count is relative to this one, so blocks held elsewhere in the process do not matter.
  const long before = LiveStringBlocks();
  {
    LoadedModule driver = LoadDriver();
    EXPECT_STREQ(*driver.Data<CString>("Plc_Name"), "GE Series 90-30 SNPX - Rev A");
    EXPECT_EQ(driver.Data<CString>("Plc_Name")->GetLength(), 28);
    EXPECT_EQ(LiveStringBlocks(), before + 8) << "eight static texts";
    EXPECT_NE(AfxFindResource<DialogTemplate>(kSettingsTemplateId), nullptr) << "registered";
  }
  // The module is freed when it leaves the scope above, so the comparison has to stand outside it.
  EXPECT_EQ(LiveStringBlocks(), before);
  EXPECT_EQ(AfxFindResource<DialogTemplate>(kSettingsTemplateId), nullptr) << "and detached";
}

class FailedAttachTest : public testing::TestWithParam<RegistrationFault> {};

// Refused or thrown out of, the attach undoes what it had done and no exception reaches us.
TEST_P(FailedAttachTest, FailsTheLoadAndReleasesEveryText) {
  const long before = LiveStringBlocks();
  {
    // Declared before the load and ended with the scope, so the later load in this test meets a
    // working registration.
    FailingRegistration failing(GetParam());
    ModuleLoad load = LoadModule(kDriverPath);
    EXPECT_FALSE(load.module.has_value());
    EXPECT_EQ(load.error, "the module refused to attach");
  }
  EXPECT_EQ(LiveStringBlocks(), before);
  EXPECT_EQ(AfxFindResource<DialogTemplate>(kSettingsTemplateId), nullptr);
  if (!kFreedModulesStayMapped) {
    EXPECT_FALSE(DriverStillMapped()) << "the refused library is closed again";
  }
  // A failed attach may not spoil the next one, which must find its texts built anew.
  LoadedModule driver = LoadDriver();
  EXPECT_STREQ(*driver.Data<CString>("Plc_Name"), "GE Series 90-30 SNPX - Rev A");
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedAttachTest,
                         testing::Values(RegistrationFault::kRefuse, RegistrationFault::kThrow),
                         [](const testing::TestParamInfo<RegistrationFault>& paramInfo) {
                           return paramInfo.param == RegistrationFault::kRefuse ? "Refused"
                                                                                : "Thrown";
                         });

TEST(LifecycleTest, LoadsAgainAfterARefusalAndAfterAnUnload) {
  {
    FailingRegistration refused;
    // Stops the test if the load succeeds, since the rounds below are meant to follow a refusal.
    ASSERT_FALSE(LoadModule(kDriverPath).module);
  }
  for (int round = 0; round < 3; ++round) {
    LoadedModule driver = LoadDriver();
    EXPECT_STREQ(*driver.Data<CString>("Plc_Name"), "GE Series 90-30 SNPX - Rev A");
    // Freed by hand, because the check for a mapped image must run while the variable is still in
    // scope.
    driver.Free();
    if (!kFreedModulesStayMapped) {
      EXPECT_FALSE(DriverStillMapped());
    }
  }
}

TEST(LifecycleTest, ThreadNotificationsChangeNothing) {
  LoadedModule driver = LoadDriver();
  auto entry = driver.Entry<ModuleEntryPoint>(kModuleEntryPointName);
  ASSERT_NE(entry, nullptr);
  const long blocks = LiveStringBlocks();
  // Only process attach and detach may build or release texts; a thread notification must answer
  // true and leave them as they are.
  EXPECT_TRUE(entry(nullptr, DLL_THREAD_ATTACH, nullptr));
  EXPECT_TRUE(entry(nullptr, DLL_THREAD_DETACH, nullptr));
  EXPECT_EQ(LiveStringBlocks(), blocks);
  EXPECT_STREQ(*driver.Data<CString>("Plc_Name"), "GE Series 90-30 SNPX - Rev A");
}

TEST(LifecycleTest, ReportsWhyALibraryIsNotAModule) {
  // Four different failures, each with its own wording: the file is absent, the library lacks the
  // entry point, the file is plain text, and the entry point itself says no.
  EXPECT_EQ(LoadModule("/nonexistent/libgesnpx.so").error, "no such file");
  EXPECT_EQ(LoadModule(GESNPX_LIBRARY_DIR "/libgesnpx-korrin.so").error,
            "not a module: no entry point DllMain");
  EXPECT_EQ(LoadModule(GESNPX_SOURCE_DIR "/CMakeLists.txt").error,
            "not a loadable library (no ELF header)");
  EXPECT_EQ(LoadModule(REFUSING_MODULE_PATH).error, "the module refused to attach");
}

}  // namespace
