/*
 * Shows that the message switch is state of the loaded module, shared by the validating and
 * rebuilding entry points. A silent call of either kind turns it off, whether that call succeeds
 * or fails, and the plain calls that follow stay silent until a reload. FailuresShowMessages is
 * the probe: it makes two plain calls that must fail and reports whether their messages appeared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "address/AddressTest.h"

namespace {

// The validating text ends in "Type" and the rebuilding one in "type", so the two constants cannot
// be merged.
const ShownMessage kTypeMessage{"Error T02_2:  Invalid Address Type", kMessageStyle, 0};
const ShownMessage kRebuildTypeMessage{"Error T02_2:  Invalid Address type", kMessageStyle, 0};

class MessageSwitchTest : public AddressTest {
 protected:
  // One failing call of each plain entry point; answers whether either showed its message.
  bool FailuresShowMessages() {
    messages.Clear();
    AddressRecord record{};
    EXPECT_FALSE(Validate(record, "%X0001"));
    CompiledAddress badType{kNoId, 12, 0, 0, 0};
    const AddressRecord rebuilt{&badType, 1, 1, 1, {}, {}};
    GuardedText out;
    EXPECT_FALSE(rebuild(&rebuilt, out.Out(), 0));
    EXPECT_EQ(record.compiled, nullptr);
    const bool shown = !messages.Messages().empty();
    if (shown) {
      // If one message appears, both must, in call order.
      EXPECT_EQ(messages.Messages(),
                (std::vector<ShownMessage>{kTypeMessage, kRebuildTypeMessage}));
    }
    messages.Clear();
    return shown;
  }

  void Reload() {
    // The old module must go before the new one is loaded, or its switch could survive; SetUp then
    // fetches fresh entry points to replace the stale pointers.
    driver.reset();
    AddressTest::SetUp();
  }
};

TEST_F(MessageSwitchTest, MessagesAreShownAfterLoad) {
  EXPECT_TRUE(FailuresShowMessages());
  EXPECT_TRUE(FailuresShowMessages()) << "the plain entry points leave the switch on";
}

TEST_F(MessageSwitchTest, ASilentValidationSilencesEveryLaterCallUntilTheModuleIsReloaded) {
  HostAddressRecord record;
  EXPECT_TRUE(validateSilently(&record.record, "%R0001", 0, 0, false, false));
  EXPECT_FALSE(FailuresShowMessages());
  EXPECT_FALSE(FailuresShowMessages());
  Reload();
  EXPECT_TRUE(FailuresShowMessages());
}

TEST_F(MessageSwitchTest, ASilentRebuildSilencesEveryLaterCallUntilTheModuleIsReloaded) {
  CompiledAddress compiled{kNoId, 9, 0, 0, 0};
  const AddressRecord record{&compiled, 0, 0, 1, {}, {}};
  GuardedText out;
  EXPECT_TRUE(rebuildSilently(&record, out.Out(), 0));
  EXPECT_EQ(out.Text(), "%R0001");
  EXPECT_FALSE(FailuresShowMessages());
  Reload();
  EXPECT_TRUE(FailuresShowMessages());
}

TEST_F(MessageSwitchTest, AFailingSilentCallSilencesAsWell) {
  AddressRecord record{};
  EXPECT_FALSE(validateSilently(&record, "%X0001", 0, 0, false, false));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_FALSE(FailuresShowMessages());
}

}  // namespace
