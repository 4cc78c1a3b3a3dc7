/*
 * Checks what a launch does to the file before and after the dialog, and how the driver module is
 * loaded, used and freed. Most tests prepare a file, launch with a short script and compare the
 * bytes, the shown timeout and the messages. The timeout serves as a probe: a default file shows
 * 30, so another value proves that the dialog read the file it was given. Recorders and driver
 * belong to the fixture, so tests that launch more than once reset what they compare.
 */
#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "settings/SettingsTest.h"
#include "support/FaultyFileSystem.h"
#include "support/NonRegularFiles.h"
#include "support/StringBlocks.h"
#include "support/UnprivilegedScope.h"

namespace {

class LaunchTest : public SettingsTest {};

struct BeforeOpeningCase {
  const char* name;
  std::optional<Bytes> before;  // nothing: no file
  Bytes opened;                 // what the dialog opens, and Cancel leaves
};

TEST_F(LaunchTest, AFileOfThisDriverIsMadeBeforeTheDialogOpens) {
  // Only this driver's own file keeps its bytes. The others, even the empty one, are replaced
  // before the dialog opens, and since Cancel saves nothing, the bytes read afterwards are those
  // the launch wrote.
  const BeforeOpeningCase cases[] = {
      {"no file", std::nullopt, DefaultAtrFile()},
      {"another driver's file", Bytes{7, 1, 0, 9, 9, 9}, DefaultAtrFile()},
      {"a lower maker's file", Bytes{1, 4, 0, 9, 9, 9}, DefaultAtrFile()},
      {"a lower model's file", Bytes{2, 3, 0, 9, 9, 9}, DefaultAtrFile()},
      {"an empty file", Bytes{}, DefaultAtrFile()},
      {"this driver's file", AtrFileWith({{2, "MINE"}}), AtrFileWith({{2, "MINE"}})},
  };
  for (const BeforeOpeningCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Takes away the file of the case before, which the "no file" case would otherwise find.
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

// This driver's file with a timeout of its own, so that the dialog shows whether it read it.
Bytes MyFile() {
  Bytes file = AtrFileWith({{2, "MINE"}});
  file[kTimeoutAt] = 77;
  return file;
}

struct UnreadableCase {
  const char* name;
  Bytes content;
  std::filesystem::perms mode;
  std::optional<FileFault> fault;  // a call that fails while the launch looks at the file
  const char* shownTimeout;        // "30": the dialog could not read it either
};

TEST_F(LaunchTest, AFileThatIsThereButDoesNotReadIsLeftAsItIs) {
  using std::filesystem::perms;
  // Mode 0200 allows writing only, so neither the launch nor the dialog can read the file and the
  // default 30 is shown. The two faults strike only the launch's first look; the dialog's later
  // read succeeds and shows 77. In all four the file could be overwritten, and must not be.
  const UnreadableCase cases[] = {
      {"this driver's file, not readable", MyFile(), perms(0200), std::nullopt, "30"},
      {"another driver's file, not readable", Bytes{7, 1, 0, 9}, perms(0200), std::nullopt, "30"},
      {"an I/O error as it opens", MyFile(), perms(0600), FileFault{FileStep::kOpen, 1}, "77"},
      {"an I/O error as it reads", MyFile(), perms(0600), FileFault{FileStep::kRead, 1}, "77"},
  };
  for (const UnreadableCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Root reads a file whatever its mode, which would spoil the first two cases. The folder is
    // made after this scope begins, and is destroyed before it ends, since locals go in reverse
    // order.
    const UnprivilegedScope user;
    const ScratchFolder own;
    const std::string path = own.Path("link.atr");
    WriteBytes(path, test.content);
    std::filesystem::permissions(path, test.mode);
    FaultyFileSystem faulty(test.fault ? std::vector{*test.fault} : std::vector<FileFault>{});
    window.states.clear();
    {
      // The inner block ends the fault before the checks, so they read the real file.
      const ScopedFileSystem installed(faulty);
      Launch(path, {Press(DialogKey::Escape)});
    }
    // The mode is compared first, because the next line changes it to make the file readable for
    // the comparison of its bytes.
    EXPECT_EQ(std::filesystem::status(path).permissions(), test.mode);
    std::filesystem::permissions(path, perms(0600));
    EXPECT_EQ(ReadBytes(path), test.content);
    EXPECT_EQ(Text(kTimeout), test.shownTimeout);
    EXPECT_TRUE(messages.Messages().empty());
  }
}

TEST_F(LaunchTest, AFileOfAnotherKindIsLeftAsItIs) {
  // Not the device: a mistake here must not replace a node of /dev.
  for (const NonRegularKind kind : {NonRegularKind::kFolder, NonRegularKind::kFifo,
                                    NonRegularKind::kFifoWithWriter, NonRegularKind::kSocket}) {
    SCOPED_TRACE(NonRegularKindName(kind));
    NonRegularFile special(kind, folder, MyFile());
    const std::filesystem::file_type before = std::filesystem::status(special.Path()).type();
    window.states.clear();
    Launch(special.Path(), {Press(DialogKey::Escape)});
    EXPECT_EQ(std::filesystem::status(special.Path()).type(), before);
    // In the pipe with a writer the bytes are still waiting, so the launch took nothing out of it.
    // The other kinds hold nothing to read.
    EXPECT_EQ(special.Unread(), kind == NonRegularKind::kFifoWithWriter ? MyFile() : Bytes{});
    EXPECT_EQ(Text(kTimeout), "30");
    EXPECT_TRUE(messages.Messages().empty());
  }
}

TEST_F(LaunchTest, TheDialogReadsTheFileThroughTheOpenThatFoundIt) {
  // The launch's look and the dialog's read; a third open could find another file than the
  // test did.
  WriteBytes(File(), AtrFileWith({{2, "MINE"}}));
  // Given no faults, it lets each call through and only counts.
  FaultyFileSystem counting;
  {
    const ScopedFileSystem installed(counting);
    Launch(File(), {Click(kCancel)});
  }
  EXPECT_EQ(counting.Calls(FileStep::kOpen), 2);
  EXPECT_EQ(Text(kIdBox[1]), "MINE");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LaunchTest, BothExportsGiveTheSameDialogAndTheSameFile) {
  // The script touches each thing that is compared: a typed ID, a paste that is refused with a
  // message, a list, a help request and the saving Ok.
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
  // Fresh recorders, so that the second run is compared alone; the default file is written again
  // for the same reason.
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
  // Counted with the fixture's driver already loaded, so its lasting texts are part of the number
  // and only what the launches leave behind could change it.
  const long before = LiveStringBlocks();
  Launch(File(), {Type(kIdBox[3], "FOUR"), Paste(kDefaultId, "1A"), Click(kHelp), Click(kOk)});
  Launch(File(), {Press(DialogKey::Escape)});
  EXPECT_EQ(LiveStringBlocks(), before);
  EXPECT_EQ(backend.OpenWindows(), 0u);
}

TEST_F(LaunchTest, ASecondLoadKeepsWorkingWhenTheFirstIsFreed) {
  const long before = LiveStringBlocks();
  {
    // From here two loads are held: this one and the fixture's. Freeing one must not take down the
    // texts and resources that both use.
    LoadedModule second = LoadDriver();
    EXPECT_EQ(LiveStringBlocks(), before) << "the second load builds no texts of its own";
    driver->Free();
    EXPECT_NE(AfxFindResource<DialogTemplate>(kSettingsTemplateId), nullptr)
        << "no detach while a load is held: its dialog is still found";
    // The fixture reaches the module through this member, so the second load takes its place
    // before exports are called or a dialog is launched.
    driver.emplace(std::move(second));

    PlcDetailsRecord details;
    Export<PlcDetailsFunction>("PlcDetails")(&details);
    EXPECT_STREQ(details.displayName, "GE Series 90-30 SNPX - Rev A");
    EXPECT_STREQ(Data<CString>("Plc_Name"), "GE Series 90-30 SNPX - Rev A");
    WriteBytes(File(), DefaultAtrFile());
    Launch(File(), {Type(kIdBox[0], "TWO"), Click(kOk)});
    EXPECT_EQ(window.results, std::vector<long>{kOkResult});
    EXPECT_EQ(ReadBytes(File()), AtrFileWith({{1, "TWO"}}));
    driver->Free();
    EXPECT_EQ(AfxFindResource<DialogTemplate>(kSettingsTemplateId), nullptr)
        << "the last free detaches";
  }
  // The count before included the texts of the fixture's load. With both loads freed it has to be
  // lower by exactly eight: fewer would mean a text left over, more one released twice.
  EXPECT_EQ(LiveStringBlocks(), before - 8) << "and releases the eight texts once";
}

TEST_F(LaunchTest, WithoutABackendTheDialogCannotOpenAndTheLaunchStillAnswersTrue) {
  WriteBytes(File(), Bytes{1, 2, 3});
  const ScopedWindowObserver observer(window);
  // The export is called directly, with an observer but no script. The file with three foreign
  // bytes is still replaced, which shows that this step does not depend on a dialog, and the
  // observer sees no window.
  EXPECT_TRUE(Export<LaunchFunction>("LaunchObject")(CString(File().c_str())));
  EXPECT_EQ(ReadBytes(File()), DefaultAtrFile()) << "the file was made fit all the same";
  EXPECT_TRUE(window.states.empty());
}

}  // namespace
