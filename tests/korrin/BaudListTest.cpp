/*
 * Checks the list of baud rates that CKorrin keeps in a combo box. Each test fills the list with
 * one call, trims it with a second and then reads the selection back as an enumeration value, so
 * filling, trimming and reading are tested as one chain. The list itself holds the only state
 * passed between the steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korrin/CKorrin.h"

namespace {

std::vector<std::string> Entries(const CComboBox& list) {
  std::vector<std::string> entries;
  // Positions run from 0, so the result keeps the list's order and the comparisons check order as
  // well as content.
  for (int position = 0; position < list.GetCount(); ++position) {
    CString text;
    list.GetLBText(position, text);
    entries.emplace_back(text.View());
  }
  return entries;
}

const std::vector<std::string> kSeries90Rates{"300",  "600",  "1200", "2400",
                                              "4800", "9600", "19200"};

TEST(BaudListTest, OffersTheSeries90RatesAndKeepsTheStoredOne) {
  CKorrin korrin;
  CComboBox list;
  korrin.InsertAndSelectBaudrateinCombo(list, BAUD_9600);
  korrin.RemoveUnwantedBaudRates(list);
  // Trimming must leave the selection on the same text, though positions may shift as entries go.
  EXPECT_EQ(Entries(list), kSeries90Rates);
  CString selected;
  list.GetLBText(list.GetCurSel(), selected);
  EXPECT_STREQ(selected, "9600");
  EXPECT_EQ(korrin.GetBaudrateFromCombo(list), BAUD_9600);
}

TEST(BaudListTest, EveryOfferedRateSurvivesTheRoundTrip) {
  CKorrin korrin;
  for (BAUD_ENUM rate :
       {BAUD_300, BAUD_600, BAUD_1200, BAUD_2400, BAUD_4800, BAUD_9600, BAUD_19200}) {
    CComboBox list;
    korrin.InsertAndSelectBaudrateinCombo(list, rate);
    korrin.RemoveUnwantedBaudRates(list);
    EXPECT_EQ(korrin.GetBaudrateFromCombo(list), rate);
  }
}

TEST(BaudListTest, ARateThatIsNotOfferedLeavesNoSelection) {
  CKorrin korrin;
  // The value 42 stands for an enumeration value outside the offered rates, and it must end like
  // the real but unoffered 38400.
  for (BAUD_ENUM rate : {BAUD_38400, BAUD_115200, BAUD_NOT_SELECTED, static_cast<BAUD_ENUM>(42)}) {
    CComboBox list;
    korrin.InsertAndSelectBaudrateinCombo(list, rate);
    korrin.RemoveUnwantedBaudRates(list);
    EXPECT_EQ(list.GetCurSel(), CB_ERR);
    EXPECT_EQ(korrin.GetBaudrateFromCombo(list), BAUD_NOT_SELECTED);
  }
}

TEST(BaudListTest, RefillingReplacesTheFormerEntries) {
  CKorrin korrin;
  CComboBox list;
  list.AddString("stale");
  korrin.InsertAndSelectBaudrateinCombo(list, BAUD_300);
  // The second fill must drop both the stale text and the first fill's entries, or rates would
  // appear twice.
  korrin.InsertAndSelectBaudrateinCombo(list, BAUD_19200);
  korrin.RemoveUnwantedBaudRates(list);
  EXPECT_EQ(Entries(list), kSeries90Rates);
  EXPECT_EQ(korrin.GetBaudrateFromCombo(list), BAUD_19200);
}

}  // namespace
