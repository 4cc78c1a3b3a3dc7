/*
 * Drives a combo box without opening a dialog, through its methods and through SendMessage, which
 * act on the same selection. Indexes start at zero, and CB_ERR answers for a missing selection,
 * text or entry.
 */
#include "gesnpx/platform/controls/ComboBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ComboBoxTest, StartsWithoutSelectionAndKeepsEntriesInOrder) {
  CComboBox list;
  EXPECT_EQ(list.GetCurSel(), CB_ERR);
  EXPECT_EQ(list.AddString("None"), 0);
  EXPECT_EQ(list.AddString("Odd"), 1);
  EXPECT_EQ(list.InsertString(1, "Even"), 1);
  CString text;
  list.GetLBText(2, text);
  EXPECT_STREQ(text, "Odd");
  EXPECT_EQ(list.FindStringExact(-1, "Even"), 1);
  // The search begins after the given index and does not wrap, so only entry 2 is looked at.
  EXPECT_EQ(list.FindStringExact(1, "Even"), CB_ERR);
  EXPECT_EQ(list.GetLBText(3, text), CB_ERR);
}

TEST(ComboBoxTest, SelectionFollowsInsertionsAndDeletions) {
  CComboBox list;
  list.AddString("a");
  list.AddString("b");
  list.AddString("c");
  list.SetCurSel(2);
  // The selection stays with "c" as its index goes from 2 to 3 and back; deleting "c" itself
  // clears it.
  list.InsertString(0, "z");
  EXPECT_EQ(list.GetCurSel(), 3);
  list.DeleteString(0);
  EXPECT_EQ(list.GetCurSel(), 2);
  list.DeleteString(2);
  EXPECT_EQ(list.GetCurSel(), CB_ERR);
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(ComboBoxTest, AnswersSelectionMessages) {
  CComboBox list;
  list.AddString("One");
  list.AddString("Two");
  EXPECT_EQ(list.SendMessage(CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(list.SendMessage(CB_SETCURSEL, 1), 1);
  EXPECT_EQ(list.SendMessage(CB_GETCURSEL), 1);
  // An index past the end also drops the selection made before.
  EXPECT_EQ(list.SendMessage(CB_SETCURSEL, 5), CB_ERR);
  EXPECT_EQ(list.GetCurSel(), CB_ERR);
}

TEST(ComboBoxTest, ItemDataBelongsToItsEntry) {
  CComboBox list;
  list.AddString("300");
  list.AddString("600");
  list.SetItemData(0, 8);
  list.SetItemData(1, 9);
  list.DeleteString(0);
  EXPECT_EQ(list.GetItemData(0), 9u);
  EXPECT_EQ(list.GetItemData(4), static_cast<DWORD_PTR>(CB_ERR));
}

}  // namespace
