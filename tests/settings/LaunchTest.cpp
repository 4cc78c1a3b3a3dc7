#include "tests/settings/SettingsTest.h"

namespace {

class LaunchTest : public SettingsTest {};

struct BeforeOpeningCase {
  const char* name;
  std::optional<Bytes> before;  // nothing: no file
  Bytes opened;                 // what the dialog opens, and Cancel leaves
};

TEST_F(LaunchTest, AFileOfThisDriverIsMadeBeforeTheDialogOpens) {
  const BeforeOpeningCase cases[] = {
      {"no file", std::nullopt, DefaultAtrFile()},
      {"another driver's file", Bytes{7, 1, 0, 9, 9, 9}, DefaultAtrFile()},
      {"an empty file", Bytes{}, DefaultAtrFile()},
      {"this driver's file", AtrFileWith({{2, "MINE"}}), AtrFileWith({{2, "MINE"}})},
  };
  for (const BeforeOpeningCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::filesystem::remove(File());
    if (test.before) {
      WriteBytes(File(), *test.before);
    }
    window.states.clear();
    Launch(File(), {Click(kCancel)});
    EXPECT_EQ(ReadBytes(File()), test.opened);
    EXPECT_EQ(Text(kTimeout), "30");
    EXPECT_TRUE(messages.Messages().empty());
  }
}

TEST_F(LaunchTest, BothExportsGiveTheSameDialogAndTheSameFile) {
  const std::vector<UserAction> script{Type(kIdBox[6], "SEVEN"), Paste(kDefaultId, "9X"),
                                       Pick(kParity, 1), Press(DialogKey::F1), Click(kOk)};
  WriteBytes(File(), DefaultAtrFile());
  Launch(File(), script, "LaunchObject");
  const Bytes first = ReadBytes(File());
  const auto firstMessages = messages.Messages();
  const auto firstHelp = help.Requests();
  const auto firstFocus = window.focusMoves;

  WriteBytes(File(), DefaultAtrFile());
  messages.Clear();
  window = WindowRecorder{};
  help = HelpRecorder{};
  Launch(File(), script, "LaunchObjectTolvText");
  EXPECT_EQ(ReadBytes(File()), first);
  EXPECT_EQ(messages.Messages(), firstMessages);
  EXPECT_EQ(help.Requests(), firstHelp);
  EXPECT_EQ(window.focusMoves, firstFocus);
  EXPECT_EQ(window.results, std::vector<long>{kOkResult});
}

TEST_F(LaunchTest, ALaunchReleasesEveryTextAndWindowItMade) {
  WriteBytes(File(), AtrFileWith({{1, "ONE"}, {16, "SIXTEEN"}}));
  const long before = CString::LiveBlocks();
  Launch(File(), {Type(kIdBox[3], "FOUR"), Paste(kDefaultId, "1A"), Click(kHelp), Click(kOk)});
  Launch(File(), {Press(DialogKey::Escape)});
  EXPECT_EQ(CString::LiveBlocks(), before);
  EXPECT_EQ(backend.OpenWindows(), 0u);
}

TEST_F(LaunchTest, WithoutABackendTheDialogCannotOpenAndTheLaunchStillAnswersTrue) {
  WriteBytes(File(), Bytes{1, 2, 3});
  const ScopedWindowObserver observer(window);
  EXPECT_TRUE(Export<LaunchFunction>("LaunchObject")(CString(File().c_str())));
  EXPECT_EQ(ReadBytes(File()), DefaultAtrFile()) << "the file was made fit all the same";
  EXPECT_TRUE(window.states.empty());
}

}  // namespace
