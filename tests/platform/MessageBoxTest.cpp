/*
 * Checks where AfxMessageBox sends a message: to the presenter installed last, or to standard
 * error when there is none. Presenters nest by scope, so the inner one must be destroyed first to
 * bring the outer one back.
 */
#include "gesnpx/platform/messages/MessageBox.h"

#include <gtest/gtest.h>

#include "support/MessageRecorder.h"

namespace {

TEST(MessageBoxTest, GoesToTheInstalledPresenterAndBackToThePreviousOne) {
  MessageRecorder outer;
  MessageRecorder inner;
  {
    ScopedMessagePresenter first(outer);
    {
      ScopedMessagePresenter second(inner);
      EXPECT_EQ(AfxMessageBox("inner", MB_ICONEXCLAMATION, 0), IDOK);
    }
    AfxMessageBox("outer", MB_ICONINFORMATION, 7);
  }
  // The inner presenter keeps only the message shown during its scope; 0x30 is the value of
  // MB_ICONEXCLAMATION.
  EXPECT_EQ(inner.Messages(), (std::vector<ShownMessage>{{"inner", 0x30, 0}}));
  EXPECT_EQ(outer.Messages(), (std::vector<ShownMessage>{{"outer", 0x40, 7}}));
}

TEST(MessageBoxTest, WithoutPresenterWritesOneLineToStandardError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(AfxMessageBox("Error M03_7:  x", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "message (style 0x30, help 0): Error M03_7:  x\n");
}

}  // namespace
