#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "settings/SettingsTest.h"

namespace {

// The longest file: sixteen IDs, every text field full, so that no field holds a NUL and the
// last ID ends the file.
Bytes LongestFile() {
  std::vector<std::pair<std::uint8_t, std::string>> ids;
  for (std::uint8_t slot = 1; slot <= 16; ++slot) {
    ids.emplace_back(slot, std::string(8, static_cast<char>('A' + slot - 1)));
  }
  Bytes file = AtrFileWith(std::move(ids));
  std::copy_n("DEFAULTS", 8, file.begin() + kDefaultIdAt);
  return file;
}

class MostIdsTest : public SettingsTest {};

TEST_F(MostIdsTest, AFileWithEveryIdFullShowsEachAndOkSavesTheSameBytes) {
  const Bytes file = LongestFile();
  ASSERT_EQ(file.size(), 196u);
  WriteBytes(File(), file);
  Launch(File(), {Click(kOk)});
  EXPECT_EQ(Text(kDefaultId), "DEFAULTS");
  for (std::size_t box = 0; box < 16; ++box) {
    EXPECT_EQ(Text(kIdBox[box]), std::string(8, static_cast<char>('A' + box))) << box + 1;
  }
  EXPECT_EQ(window.results, std::vector<long>{kOkResult});
  EXPECT_EQ(ReadBytes(File()), file);
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
