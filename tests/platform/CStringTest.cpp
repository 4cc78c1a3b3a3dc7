/*
 * Checks how CString shares its character blocks: a copy points at the same block until a write
 * gives the writer its own. Equal GetString pointers show the sharing, and LiveStringBlocks shows
 * what is allocated. Tests that use the count compare it with a reading taken at their start.
 */
#include "gesnpx/platform/string/CString.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/StringBlocks.h"

namespace {

TEST(CStringTest, EmptyStringsShareOneStaticBlock) {
  const long before = LiveStringBlocks();
  CString a;
  CString b("");
  CString c(a);
  EXPECT_EQ(a.GetString(), b.GetString());
  EXPECT_EQ(a.GetString(), c.GetString());
  EXPECT_STREQ(a, "");
  EXPECT_EQ(LiveStringBlocks(), before);
}

TEST(CStringTest, CopiesShareUntilOneIsWritten) {
  const long before = LiveStringBlocks();
  CString original("Series 90-30");
  CString copy(original);
  EXPECT_EQ(copy.GetString(), original.GetString());
  EXPECT_EQ(LiveStringBlocks(), before + 1);

  // The block has two holders here, so the append moves copy to a second one and original keeps
  // its text.
  copy += "!";
  EXPECT_NE(copy.GetString(), original.GetString());
  EXPECT_STREQ(original, "Series 90-30");
  EXPECT_STREQ(copy, "Series 90-30!");
  EXPECT_EQ(LiveStringBlocks(), before + 2);
}

TEST(CStringTest, EveryBlockIsReleasedWithItsLastString) {
  const long before = LiveStringBlocks();
  {
    CString a("GE");
    CString b = a + " " + CString("SNPX");
    CString c;
    c = b;
    a = c;
    // All three strings share one block by now, so this moves between holders of the same block.
    c = std::move(b);
    EXPECT_STREQ(a, "GE SNPX");
    EXPECT_STREQ(c, "GE SNPX");
    EXPECT_STREQ(b, "");
  }
  EXPECT_EQ(LiveStringBlocks(), before);
}

TEST(CStringTest, AppendsAndAssignsToItself) {
  CString text("ab");
  text += text;
  EXPECT_STREQ(text, "abab");
  // The source lies inside the text being replaced, so it must stay readable until copied: "abab"
  // from index 1 is "bab".
  text = text.GetString() + 1;  // a pointer into its own characters
  EXPECT_STREQ(text, "bab");
  text = text;
  EXPECT_STREQ(text, "bab");
  EXPECT_EQ(text.GetLength(), 3);
}

TEST(CStringTest, KeepsEmbeddedCharactersAndLength) {
  const char raw[] = {'A', '\0', 'B'};
  CString text(raw, sizeof raw);
  EXPECT_EQ(text.GetLength(), 3);
  EXPECT_EQ(text.View(), std::string_view(raw, sizeof raw));
  EXPECT_FALSE(text == CString("A"));
}

TEST(CStringTest, BufferWritesDoNotReachSharedCopies) {
  CString original("ID");
  CString copy(original);
  char* buffer = copy.GetBuffer(8);
  std::strcpy(buffer, "PLC00001");
  copy.ReleaseBuffer();
  EXPECT_STREQ(copy, "PLC00001");
  EXPECT_EQ(copy.GetLength(), 8);
  EXPECT_STREQ(original, "ID");

  CString empty;
  std::strcpy(empty.GetBuffer(3), "abc");
  // An explicit length cuts "abc" to "ab"; without one, the length comes from the terminator.
  empty.ReleaseBuffer(2);
  EXPECT_STREQ(empty, "ab");
}

TEST(CStringTest, NullTextIsEmpty) {
  CString text(static_cast<const char*>(nullptr));
  EXPECT_TRUE(text.IsEmpty());
  text = "x";
  text = static_cast<const char*>(nullptr);
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
