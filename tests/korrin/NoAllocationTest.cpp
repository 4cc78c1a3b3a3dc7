/*
 * Holds object creation, empty texts and their copies to zero heap allocations, by comparing a
 * global counter before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gesnpx/platform/string/CString.h"
#include "instrumentation/AllocationCounter.h"
#include "korrin/CKorrin.h"

namespace {

// The codec builds both per call, so neither may cost an allocation.
TEST(NoAllocationTest, HelperObjectAndEmptyTextAllocateNothing) {
  const std::size_t before = AllocationCount();
  for (int round = 0; round < 100; ++round) {
    CKorrin korrin;
    CString empty;
    CString copy(empty);
    empty = copy;
    korrin.messagesOn = round % 2 == 0;
  }
  EXPECT_EQ(AllocationCount(), before);
}

// Without this check a counter that never moved would let the test above pass: one allocation is
// the int, the other the text.
TEST(NoAllocationTest, TheCounterSeesAllocations) {
  const std::size_t before = AllocationCount();
  auto held = std::make_unique<int>(5);
  CString text("x");
  EXPECT_EQ(AllocationCount(), before + 2);
}

}  // namespace
