/*
 * Checks the switch that turns a CKorrin object's message boxes on and off, with a recorder in
 * place of a real window. The switch belongs to the object and travels with copies.
 */
#include <gtest/gtest.h>

#include "gesnpx/platform/messages/MessageBox.h"
#include "korrin/CKorrin.h"
#include "support/MessageRecorder.h"

namespace {

TEST(MessageSwitchTest, ShowsOnlyWhileTheSwitchIsOn) {
  MessageRecorder recorder;
  ScopedMessagePresenter presenter(recorder);
  CKorrin korrin;
  EXPECT_TRUE(korrin.messagesOn);
  EXPECT_EQ(korrin.TolvAfxMessageBox("Error T02_3:  Invalid Address", 0x30, 0), IDOK);
  korrin.messagesOn = false;
  // A hidden message answers 0 instead of IDOK and never reaches the recorder.
  EXPECT_EQ(korrin.TolvAfxMessageBox("hidden", 0x30, 0), 0);
  EXPECT_EQ(recorder.Messages(),
            (std::vector<ShownMessage>{{"Error T02_3:  Invalid Address", 0x30, 0}}));
}

TEST(MessageSwitchTest, CopiesCarryTheSwitch) {
  CKorrin off;
  off.messagesOn = false;
  CKorrin copy(off);
  EXPECT_FALSE(copy.messagesOn);
  CKorrin assigned;
  assigned = off;
  EXPECT_FALSE(assigned.messagesOn);
}

}  // namespace
