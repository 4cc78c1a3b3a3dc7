// The public headers compile on their own, in this order and alone; their static_asserts pin
// the record layout of this build's architecture.
#include "gesnpx/exports.h"
#include "gesnpx/records.h"

#include <gtest/gtest.h>

namespace {

TEST(PublicHeaderTest, TextFieldsAreOnePointerWide) {
  EXPECT_EQ(sizeof(CString), sizeof(void*));
  EXPECT_EQ(sizeof(CompiledAddress), 5u);
}

}  // namespace
