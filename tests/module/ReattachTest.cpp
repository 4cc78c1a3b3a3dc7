/*
 * Checks that detaching and attaching the driver resets its state even when its image never leaves
 * memory. An extra reference keeps the image mapped, so static data is not renewed by a fresh
 * mapping. One group of tests turns messages off with a silent export and expects them back after
 * the next attach; the last test counts the static texts over two rounds.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gesnpx/exports.h"
#include "gesnpx/platform/string/CString.h"
#include "support/GuardedText.h"
#include "support/LoadedDriver.h"
#include "support/MessageRecorder.h"
#include "support/StringBlocks.h"

namespace {

// Another reference to the driver's image in this process, taken before the loader's, so that
// freeing the module detaches it without unmapping it: what the next attach finds, and what
// the detach left, are the detach's and the attach's own work.
class HeldImage {
 public:
  // A plain dlopen does not call the module's entry point, so this maps the image without
  // attaching the driver.
  HeldImage() : handle_(dlopen(kDriverPath, RTLD_NOW | RTLD_LOCAL)) {}
  ~HeldImage() {
    if (handle_) {
      dlclose(handle_);
    }
  }
  HeldImage(const HeldImage&) = delete;
  HeldImage& operator=(const HeldImage&) = delete;

  bool Held() const noexcept { return handle_ != nullptr; }
  // Looks the symbol up through its own handle, so the text can still be read after the module has
  // been freed.
  const CString& DisplayName() const {
    return *static_cast<const CString*>(dlsym(handle_, "Plc_Name"));
  }

 private:
  void* handle_;
};

const ShownMessage kTypeMessage{"Error T02_2:  Invalid Address Type", 0x30, 0};

// One failing validation through the plain export; the messages it showed.
std::vector<ShownMessage> FailingValidation(const LoadedModule& driver) {
  // A new recorder for each call, so the result holds the messages of this validation alone.
  MessageRecorder messages;
  const ScopedMessagePresenter presenter(messages);
  AddressRecord record{};
  // The validation fails whether messages are on or off; only the recorded messages differ.
  EXPECT_FALSE(
      driver.Entry<ValidatePlcFunction>("ValidatePlc")(&record, "%X0001", 0, 0, false, false));
  EXPECT_EQ(record.compiled, nullptr);
  return messages.Messages();
}

struct SilentCall {
  const char* name;
  std::function<void(const LoadedModule&)> call;
  friend void PrintTo(const SilentCall& silent, std::ostream* out) { *out << silent.name; }
};

class ReattachTest : public testing::TestWithParam<SilentCall> {};

TEST_P(ReattachTest, ANewAttachAfterASilentCallShowsMessagesAgain) {
  // Must come before the driver is loaded and outlive both loads, or the first unload could unmap
  // the image and the second load would start with new data.
  const HeldImage held;
  ASSERT_TRUE(held.Held()) << dlerror();
  {
    const LoadedModule driver = LoadDriver();
    EXPECT_EQ(FailingValidation(driver), std::vector<ShownMessage>{kTypeMessage});
    GetParam().call(driver);
    // Shows that the switch outlasts the silent call, without which the check after the new attach
    // would prove nothing.
    EXPECT_TRUE(FailingValidation(driver).empty()) << "the silent call turned messages off";
  }
  // A second attach to the same image; the first module was detached at the end of the scope
  // above.
  const LoadedModule driver = LoadDriver();
  EXPECT_EQ(FailingValidation(driver), std::vector<ShownMessage>{kTypeMessage});
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ReattachTest,
    testing::Values(SilentCall{"ValidatePlcWithOutMsg",
                               [](const LoadedModule& driver) {
                                 AddressRecord record{};
                                 EXPECT_FALSE(
                                     driver.Entry<ValidatePlcFunction>("ValidatePlcWithOutMsg")(
                                         &record, "%X0001", 0, 0, false, false));
                               }},
                    SilentCall{"ReBuildAddressWithOutMsg",
                               [](const LoadedModule& driver) {
                                 // This call succeeds, giving %R0001, so messages go off through
                                 // the silent export as such and not through a failure.
                                 CompiledAddress compiled{255, 9, 0, 0, 0};
                                 const AddressRecord record{&compiled, 0, 0, 1, {}, {}};
                                 GuardedText out;
                                 EXPECT_TRUE(driver.Entry<ReBuildAddressFunction>(
                                     "ReBuildAddressWithOutMsg")(&record, out.Out(), 0));
                                 EXPECT_EQ(out.Text(), "%R0001");
                               }}),
    [](const testing::TestParamInfo<SilentCall>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(DetachTest, ReleasesEveryStaticTextWhileTheImageStaysMapped) {
  const HeldImage held;
  ASSERT_TRUE(held.Held()) << dlerror();
  // Counted with the image already mapped, so the eight blocks below are the work of the attach.
  const long before = LiveStringBlocks();
  // The second round finds what the first detach left, and would reveal texts built twice or not
  // at all.
  for (int round = 0; round < 2; ++round) {
    LoadedModule driver = LoadDriver();
    EXPECT_STREQ(held.DisplayName(), "GE Series 90-30 SNPX - Rev A");
    EXPECT_EQ(LiveStringBlocks(), before + 8) << "eight static texts";
    driver.Free();
    // The object is still there to be read, as the image stays mapped, but it must be empty and no
    // longer own a block.
    EXPECT_EQ(held.DisplayName().GetLength(), 0);
    EXPECT_EQ(LiveStringBlocks(), before) << "round " << round;
  }
}

}  // namespace
