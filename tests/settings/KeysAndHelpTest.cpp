/*
 * Drives the dialog by keys and checks where Enter, Tab and F1 lead, and what is asked of the help
 * viewer. Each test launches the dialog with a script and reads what the recorders of the fixture
 * gathered: results, focus moves and help requests. The recorders go on collecting over several
 * launches, so a test that launches again clears what it compares anew. The last test also changes
 * the current directory of the whole process and has to put it back.
 */
#include <unistd.h>

#include <filesystem>

#include "tests/settings/SettingsTest.h"

namespace {

constexpr DWORD_PTR kHelpContext = 0x30000;

class KeysAndHelpTest : public SettingsTest {};

TEST_F(KeysAndHelpTest, EnterPressesTheDefaultButtonUnlessTheFocusIsOnAnotherButton) {
  WriteBytes(File(), DefaultAtrFile());
  Launch(File(), {Type(kIdBox[0], "NEW"), Press(DialogKey::Enter)});
  EXPECT_EQ(window.results, std::vector<long>{kOkResult});
  EXPECT_EQ(ReadBytes(File()), AtrFileWith({{1, "NEW"}}));

  WriteBytes(File(), DefaultAtrFile());
  window.results.clear();
  // The click leaves the focus on Help, so the first Enter asks for help a second time. Help is
  // the last stop, so Tab wraps round to the first control.
  Launch(File(),
         {Click(kHelp), Press(DialogKey::Enter), Press(DialogKey::Tab), Press(DialogKey::Enter)});
  EXPECT_EQ(help.Requests().size(), 2u) << "Enter on Help pressed Help";
  EXPECT_EQ(window.results, std::vector<long>{kOkResult})
      << "Tab went round to the baud-rate list, where Enter presses Ok";

  // From the last ID box, Tab reaches Ok and then Cancel.
  const Bytes saved = ReadBytes(File());
  window.results.clear();
  Launch(File(), {Type(kIdBox[15], "X"), Press(DialogKey::Tab), Press(DialogKey::Tab),
                  Press(DialogKey::Enter)});
  EXPECT_EQ(window.results, std::vector<long>{kCancelResult});
  EXPECT_EQ(ReadBytes(File()), saved);
}

TEST_F(KeysAndHelpTest, TabFollowsTheTemplateOrder) {
  WriteBytes(File(), DefaultAtrFile());
  std::vector<UserAction> script;
  // The dialog has 25 stops, so the 26th Tab comes to kParity for the second time and shows that
  // the order goes round.
  for (int step = 0; step < 26; ++step) {
    script.push_back(Press(DialogKey::Tab));
    script.push_back(Dump());
  }
  Launch(File(), script);
  std::vector<UINT> order;
  // The first state was recorded before the first Tab, so it is not part of the order.
  for (std::size_t state = 1; state < window.states.size(); ++state) {
    order.push_back(window.states[state].focus);
  }
  const std::vector<UINT> expected{
      kParity,   kStopBits,  kTimeout,   kPoll,      kDefaultId, kIdBox[0],  kIdBox[1],
      kIdBox[2], kIdBox[3],  kIdBox[4],  kIdBox[5],  kIdBox[6],  kIdBox[7],  kIdBox[8],
      kIdBox[9], kIdBox[10], kIdBox[11], kIdBox[12], kIdBox[13], kIdBox[14], kIdBox[15],
      kOk,       kCancel,    kHelp,      kBaud,      kParity};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(window.focusMoves, std::vector<UINT>{kBaud}) << "the user's own moves are not told";
}

TEST_F(KeysAndHelpTest, HelpFromTheButtonAndFromF1OpensTheFileInTheCurrentDirectory) {
  WriteBytes(File(), DefaultAtrFile());
  Launch(File(), {Click(kHelp), Press(DialogKey::F1), Click(kCancel)});
  const std::string file = std::filesystem::current_path().string() + "/Tavin.hlp";
  const HelpRequest request{file, HELP_CONTEXT, kHelpContext};
  EXPECT_EQ(help.Requests(), (std::vector<HelpRequest>{request, request}));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(window.results, std::vector<long>{kCancelResult});
}

TEST_F(KeysAndHelpTest, ACurrentDirectoryTooLongForTheBufferShowsNoHelp) {
  // The current directory belongs to the process, not to the test. It is restored right after each
  // launch, before the checks, so that a failed one cannot leave later tests in a scratch folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::path deep = folder.Root();
  // Each turn adds a slash and 40 characters until the path has at least 260. Many short names are
  // used because a single file name may not be that long.
  while (deep.string().size() < 260) {
    deep /= std::string(40, 'd');
  }
  std::filesystem::create_directories(deep);
  WriteBytes(File(), DefaultAtrFile());
  std::filesystem::current_path(deep);
  Launch(File(), {Click(kHelp), Press(DialogKey::F1)});
  std::filesystem::current_path(before);
  EXPECT_TRUE(help.Requests().empty());
  EXPECT_TRUE(messages.Messages().empty());

  // 259 characters still fit, with the terminator.
  std::filesystem::path fits = folder.Root();
  // The 1 is for the slash: a root of 25 characters gets a name of 233, and 25 + 1 + 233 = 259.
  fits /= std::string(259 - fits.string().size() - 1, 'f');
  ASSERT_EQ(fits.string().size(), 259u);
  std::filesystem::create_directories(fits);
  std::filesystem::current_path(fits);
  Launch(File(), {Click(kHelp)});
  std::filesystem::current_path(before);
  // The launch in the deep folder made no request, so this is the first one. The ASSERT keeps the
  // index below from reading an empty list.
  ASSERT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(help.Requests()[0].file, fits.string() + "/Tavin.hlp");
}

}  // namespace
