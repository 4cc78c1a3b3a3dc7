/*
 * Checks how typed resources are found across registered modules. AfxInitExtensionModule fills the
 * caller's record, a CDynLinkLibrary built from it adds its resources to the search, and
 * AfxTermExtensionModule takes them out again. The later tests make each of the first two steps
 * fail and check that nothing is left behind.
 */
#include "gesnpx/platform/extension/ExtensionModule.h"

#include <gtest/gtest.h>

#include <array>

#include "support/RegistrationFaults.h"

namespace {

constexpr DialogTemplate kFirstTemplate{7000, 0, 0, "first", "", 8, 10, 10, {}};
// Has the same number as the first template, so the address returned shows which module answered.
constexpr DialogTemplate kSecondTemplate{7000, 0, 0, "second", "", 8, 10, 10, {}};
constexpr DialogInit kSecondLists{7001, {}};
constexpr std::array kFirst{Resource{7000, &kFirstTemplate}};
constexpr std::array kSecond{Resource{7000, &kSecondTemplate}, Resource{7001, &kSecondLists}};

TEST(ExtensionModuleTest, RegisteredResourcesAreFoundUntilTheRegistrationEnds) {
  AFX_EXTENSION_MODULE first;
  AFX_EXTENSION_MODULE second;
  ASSERT_TRUE(AfxInitExtensionModule(first, nullptr, kFirst));
  new CDynLinkLibrary(first);
  EXPECT_EQ(AfxFindResource<DialogTemplate>(7000), &kFirstTemplate);
  EXPECT_EQ(AfxFindResource<DialogTemplate>(7001), nullptr);
  EXPECT_EQ(AfxFindResource<DialogInit>(7000), nullptr) << "another type of the same number";

  ASSERT_TRUE(AfxInitExtensionModule(second, nullptr, kSecond));
  new CDynLinkLibrary(second);
  EXPECT_EQ(AfxFindResource<DialogTemplate>(7000), &kSecondTemplate) << "newest first";
  EXPECT_EQ(AfxFindResource<DialogInit>(7001), &kSecondLists);

  AfxTermExtensionModule(second);
  EXPECT_EQ(AfxFindResource<DialogTemplate>(7000), &kFirstTemplate);
  AfxTermExtensionModule(first);
  EXPECT_EQ(AfxFindResource<DialogTemplate>(7000), nullptr);
  EXPECT_FALSE(first.initialized);
}

// The faults that the module's tests inject fail a registration before the platform sees it,
// and end with their scope.
TEST(ExtensionModuleTest, ARefusedRegistrationLeavesTheRecordUntouched) {
  AFX_EXTENSION_MODULE state;
  {
    const FailingRegistration refused(RegistrationFault::kRefuse);
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr, kFirst));
  }
  EXPECT_FALSE(state.initialized);
  EXPECT_TRUE(state.resources.empty());
  // The same record is accepted once the fault's scope has ended, so a refused call can be
  // repeated.
  EXPECT_TRUE(AfxInitExtensionModule(state, nullptr, kFirst));
  AfxTermExtensionModule(state);
}

TEST(ExtensionModuleTest, AThrowingRegistrationLeavesTheSearchAsItWas) {
  AFX_EXTENSION_MODULE state;
  ASSERT_TRUE(AfxInitExtensionModule(state, nullptr, kFirst));
  {
    const FailingRegistration throwing(RegistrationFault::kThrow);
    EXPECT_THROW(new CDynLinkLibrary(state), std::bad_alloc);
  }
  EXPECT_EQ(AfxFindResource<DialogTemplate>(7000), nullptr);
  // The first step succeeded and only the library object failed, so the record still has to be
  // terminated.
  AfxTermExtensionModule(state);
}

}  // namespace
