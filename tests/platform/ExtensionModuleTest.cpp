#include "platform/extension/ExtensionModule.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kFirstTemplate = 1;
constexpr int kSecondTemplate = 2;
constexpr std::array kFirst{Resource{"DIALOG", 7000, &kFirstTemplate}};
constexpr std::array kSecond{Resource{"DIALOG", 7000, &kSecondTemplate},
                             Resource{"DIALOG", 7001, &kSecondTemplate}};

TEST(ExtensionModuleTest, RegisteredResourcesAreFoundUntilTheRegistrationEnds) {
  AFX_EXTENSION_MODULE first;
  AFX_EXTENSION_MODULE second;
  ASSERT_TRUE(AfxInitExtensionModule(first, nullptr, kFirst));
  new CDynLinkLibrary(first);
  EXPECT_EQ(AfxFindResource("DIALOG", 7000), &kFirstTemplate);
  EXPECT_EQ(AfxFindResource("DIALOG", 7001), nullptr);
  EXPECT_EQ(AfxFindResource("MENU", 7000), nullptr);

  ASSERT_TRUE(AfxInitExtensionModule(second, nullptr, kSecond));
  new CDynLinkLibrary(second);
  EXPECT_EQ(AfxRegisteredModuleCount(), 2u);
  EXPECT_EQ(AfxFindResource("DIALOG", 7000), &kSecondTemplate) << "newest first";

  AfxTermExtensionModule(second);
  EXPECT_EQ(AfxFindResource("DIALOG", 7000), &kFirstTemplate);
  AfxTermExtensionModule(first);
  EXPECT_EQ(AfxFindResource("DIALOG", 7000), nullptr);
  EXPECT_EQ(AfxRegisteredModuleCount(), 0u);
  EXPECT_FALSE(first.initialized);
}

TEST(ExtensionModuleTest, ARefusedRegistrationLeavesTheRecordUntouched) {
  AFX_EXTENSION_MODULE state;
  AfxFailExtensionRegistration(RegistrationFault::kRefuse);
  EXPECT_FALSE(AfxInitExtensionModule(state, nullptr, kFirst));
  AfxFailExtensionRegistration(RegistrationFault::kNone);
  EXPECT_FALSE(state.initialized);
  EXPECT_TRUE(state.resources.empty());
  EXPECT_TRUE(AfxInitExtensionModule(state, nullptr, kFirst));
  AfxTermExtensionModule(state);
}

TEST(ExtensionModuleTest, AThrowingRegistrationLeavesTheSearchAsItWas) {
  AFX_EXTENSION_MODULE state;
  ASSERT_TRUE(AfxInitExtensionModule(state, nullptr, kFirst));
  AfxFailExtensionRegistration(RegistrationFault::kThrow);
  EXPECT_THROW(new CDynLinkLibrary(state), std::bad_alloc);
  AfxFailExtensionRegistration(RegistrationFault::kNone);
  EXPECT_EQ(AfxRegisteredModuleCount(), 0u);
  EXPECT_EQ(AfxFindResource("DIALOG", 7000), nullptr);
  AfxTermExtensionModule(state);
}

}  // namespace
