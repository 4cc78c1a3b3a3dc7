// What a host installs may throw. No exception from there ends the host: the launch answers
// true, the dialog's window and texts are released, and the dialog goes on without what the
// throwing part would have done.
#include <cerrno>
#include <stdexcept>

#include "gesnpx/platform/file/FileSystem.h"
#include "settings/SettingsTest.h"
#include "support/MessageRecorder.h"
#include "support/StringBlocks.h"

namespace {

// Returns the exception instead of throwing it, so that the throw stands at each call site and the
// compiler sees that the path ends there.
std::runtime_error HostFailure() {
  return std::runtime_error("the host's part failed");
}

// The part of the host that throws, and at which call.
enum class Throwing {
  kMessageBox,
  kHelp,
  kStateReport,
  kFocusMove,
  kDialogClosed,
  kCreateWindow,
  kRunLoop,
  kEndLoop,
  kDestroyWindow,  // after the window is gone, as a backend that fails to tidy up after it
  kControl,        // a control of the window: the dialog has nothing to go on with
};

// Records first and throws afterwards, so the test can still tell that the message was asked for,
// and how often.
class ThrowingMessages : public MessageRecorder {
 public:
  int Present(std::string_view text, UINT style, UINT help) override {
    MessageRecorder::Present(text, style, help);
    throw HostFailure();
  }
};

class ThrowingHelp : public HelpRecorder {
 public:
  void Open(std::string_view file, UINT command, DWORD_PTR data) override {
    HelpRecorder::Open(file, command, data);
    throw HostFailure();
  }
};

// Each event is recorded before the throw, which keeps focusMoves and results complete even for
// the event that throws. The throw comes at each call of the chosen kind, not just the first: in
// the FocusMove case both moves throw and both are still in the list.
class ThrowingObserver : public WindowRecorder {
 public:
  explicit ThrowingObserver(Throwing throwing) : throwing_(throwing) {}
  void StateReported(const DialogState& state) override {
    WindowRecorder::StateReported(state);
    ThrowFor(Throwing::kStateReport);
  }
  void FocusMoved(UINT control) override {
    WindowRecorder::FocusMoved(control);
    ThrowFor(Throwing::kFocusMove);
  }
  void DialogClosed(long result) override {
    WindowRecorder::DialogClosed(result);
    ThrowFor(Throwing::kDialogClosed);
  }

 private:
  void ThrowFor(Throwing call) const {
    if (call == throwing_) {
      throw HostFailure();
    }
  }
  Throwing throwing_;
};

// Throws at one chosen call and otherwise behaves as the headless backend. Creating, looping,
// ending and looking up a control throw before the real work, so that work is not done; destroying
// throws after it.
class ThrowingBackend : public HeadlessBackend {
 public:
  ThrowingBackend(Throwing throwing, std::vector<UserAction> script)
      : HeadlessBackend(std::move(script)), throwing_(throwing) {}
  // Throwing first means that no window comes into being, so the observer hears of no closing and
  // the expected results are empty.
  HWND CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) override {
    ThrowFor(Throwing::kCreateWindow);
    return HeadlessBackend::CreateDialogWindow(dialog, events);
  }
  void RunModalLoop(HWND window) override {
    ThrowFor(Throwing::kRunLoop);
    HeadlessBackend::RunModalLoop(window);
  }
  // The base class is not told to end its loop in this case, yet the launch must still come back,
  // with the result of Ok.
  void EndModalLoop(HWND window) override {
    ThrowFor(Throwing::kEndLoop);
    HeadlessBackend::EndModalLoop(window);
  }
  void DestroyDialogWindow(HWND window) override {
    // The window has to go first: the test expects no open windows in this case too, and a throw
    // ahead of this call would leave one behind.
    HeadlessBackend::DestroyDialogWindow(window);
    ThrowFor(Throwing::kDestroyWindow);
  }
  ControlView* Control(HWND window, UINT control) override {
    ThrowFor(Throwing::kControl);
    return HeadlessBackend::Control(window, control);
  }

 private:
  void ThrowFor(Throwing call) const {
    if (call == throwing_) {
      throw HostFailure();
    }
  }
  Throwing throwing_;
};

// One throwing part and what the launch should leave. The results hold kOkResult when the script
// ran to its Ok, -1 when the window was created but the dialog could not run, and nothing when
// there was no window.
struct ThrowingCase {
  const char* name;
  Throwing throwing;
  bool dialogRuns;            // the script was played and "Ok" saved
  std::vector<long> results;  // what the observer heard
};

void PrintTo(const ThrowingCase& test, std::ostream* out) {
  *out << test.name;
}

// A message, a help request, focus moves, a report and a save.
std::vector<UserAction> Script() {
  // The pasted text begins with digits, which brings the message and moves the focus to the
  // default ID box; of "1234567A" only the "A" remains to be saved.
  return {Paste(kDefaultId, "1234567A"), Type(kIdBox[0], "ONE"), Click(kHelp), Click(kOk)};
}

Bytes SavedByScript() {
  Bytes file = AtrFileWith({{1, "ONE"}});
  // Only the first byte of the field is set, as the seven digits before the letter are gone.
  file[kDefaultIdAt] = 'A';
  return file;
}

class ThrowingHostPartTest : public SettingsTest,
                             public testing::WithParamInterface<ThrowingCase> {};

TEST_P(ThrowingHostPartTest, TheHostGoesOnAndTheDialogWithIt) {
  const ThrowingCase& test = GetParam();
  WriteBytes(File(), DefaultAtrFile());
  ThrowingMessages throwingMessages;
  ThrowingHelp throwingHelp;
  // Both throwing recorders exist in each case, but only the one the case names is installed. The
  // references let the checks below read whichever was in use.
  MessageRecorder& shown = test.throwing == Throwing::kMessageBox ? throwingMessages : messages;
  HelpRecorder& asked = test.throwing == Throwing::kHelp ? throwingHelp : help;
  ThrowingObserver observer(test.throwing);
  ThrowingBackend throwingBackend(test.throwing, Script());
  // Counted once the objects above exist, so that a higher number after the launch can only come
  // from strings it left behind.
  const long blocks = LiveStringBlocks();
  {
    const ScopedMessagePresenter presenter(shown);
    const ScopedHelpPresenter helpPresenter(asked);
    const ScopedWindowObserver observing(observer);
    const ScopedWindowBackend installed(throwingBackend);
    // The fixture's Launch would install its own backend, help recorder and observer over the
    // throwing ones, so the export is called directly here.
    EXPECT_TRUE(Export<LaunchFunction>("LaunchObject")(CString(File().c_str())));
  }
  EXPECT_EQ(throwingBackend.OpenWindows(), 0u);
  EXPECT_EQ(LiveStringBlocks(), blocks);
  EXPECT_EQ(observer.results, test.results);
  if (test.dialogRuns) {
    EXPECT_EQ(ReadBytes(File()), SavedByScript());
    // Exactly one message, even when presenting it throws: the dialog neither repeats it nor
    // reports the exception with another.
    EXPECT_EQ(shown.Messages(),
              (std::vector<ShownMessage>{{"First character must be an alphabet", 0x40, 0}}));
    EXPECT_EQ(asked.Requests().size(), 1u);
    EXPECT_EQ(observer.focusMoves, (std::vector<UINT>{kBaud, kDefaultId}));
  } else {
    // The script was never played, so there is no edit, no save and no message, not even one about
    // the failure.
    EXPECT_EQ(ReadBytes(File()), DefaultAtrFile());
    EXPECT_TRUE(shown.Messages().empty());
  }
}

// Only a window that cannot be created, a loop that cannot run or a control that cannot be reached
// stops the dialog. The other parts lose no more than their own work, and Ok still saves.
INSTANTIATE_TEST_SUITE_P(
    Parts, ThrowingHostPartTest,
    testing::Values(ThrowingCase{"MessageBox", Throwing::kMessageBox, true, {kOkResult}},
                    ThrowingCase{"Help", Throwing::kHelp, true, {kOkResult}},
                    ThrowingCase{"StateReport", Throwing::kStateReport, true, {kOkResult}},
                    ThrowingCase{"FocusMove", Throwing::kFocusMove, true, {kOkResult}},
                    ThrowingCase{"DialogClosed", Throwing::kDialogClosed, true, {kOkResult}},
                    ThrowingCase{"CreateWindow", Throwing::kCreateWindow, false, {}},
                    ThrowingCase{"RunLoop", Throwing::kRunLoop, false, {-1}},
                    ThrowingCase{"EndLoop", Throwing::kEndLoop, true, {kOkResult}},
                    ThrowingCase{"DestroyWindow", Throwing::kDestroyWindow, true, {kOkResult}},
                    ThrowingCase{"Control", Throwing::kControl, false, {-1}}),
    [](const testing::TestParamInfo<ThrowingCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// The real system, except that its call number failAt (counted from 1 over every call, of
// whatever kind) fails as the system fails, or throws.
class FailingAtCall : public FileSystem {
 public:
  // With failAt 0 no call fails, since the counter is raised to 1 before the first comparison;
  // such an object only counts.
  FailingAtCall(int failAt, bool throws) noexcept : failAt_(failAt), throws_(throws) {}
  int Calls() const noexcept { return calls_; }

  int OpenAt(int folder, const char* path, int flags, std::uint32_t mode) override {
    // The override hands the real call to At unexecuted. Capturing by reference is enough, because
    // At runs the lambda before it returns, while the arguments still exist.
    return At([&] { return FileSystem::OpenAt(folder, path, flags, mode); });
  }
  int StatAt(int folder, const char* path, FileStatus* status, int flags) override {
    return At([&] { return FileSystem::StatAt(folder, path, status, flags); });
  }
  ssize_t ReadlinkAt(int folder, const char* path, char* buffer, std::size_t size) override {
    return At([&] { return FileSystem::ReadlinkAt(folder, path, buffer, size); });
  }
  int WriteAccessAt(int folder, const char* path) override {
    return At([&] { return FileSystem::WriteAccessAt(folder, path); });
  }
  int RenameAt(int folder, const char* from, const char* to) override {
    return At([&] { return FileSystem::RenameAt(folder, from, to); });
  }
  int UnlinkAt(int folder, const char* path) override {
    return At([&] { return FileSystem::UnlinkAt(folder, path); });
  }
  int ListAt(int folder, std::vector<std::string>& names) override {
    return At([&] { return FileSystem::ListAt(folder, names); });
  }
  ssize_t Read(int descriptor, void* buffer, std::size_t count) override {
    return At([&] { return FileSystem::Read(descriptor, buffer, count); });
  }
  ssize_t Write(int descriptor, const void* buffer, std::size_t count) override {
    return At([&] { return FileSystem::Write(descriptor, buffer, count); });
  }
  ssize_t Pread(int descriptor, void* buffer, std::size_t count, FileOffset offset) override {
    return At([&] { return FileSystem::Pread(descriptor, buffer, count, offset); });
  }
  ssize_t Pwrite(int descriptor, const void* buffer, std::size_t count,
                 FileOffset offset) override {
    return At([&] { return FileSystem::Pwrite(descriptor, buffer, count, offset); });
  }
  int Ftruncate(int descriptor, FileOffset length) override {
    return At([&] { return FileSystem::Ftruncate(descriptor, length); });
  }
  int Fsync(int descriptor) override {
    return At([&] { return FileSystem::Fsync(descriptor); });
  }
  int Close(int descriptor) override {
    return At([&] { return FileSystem::Close(descriptor); });
  }
  int Fstat(int descriptor, FileStatus* status) override {
    return At([&] { return FileSystem::Fstat(descriptor, status); });
  }
  int Fchmod(int descriptor, std::uint32_t mode) override {
    return At([&] { return FileSystem::Fchmod(descriptor, mode); });
  }
  int Fchown(int descriptor, std::uint32_t owner, std::uint32_t group) override {
    return At([&] { return FileSystem::Fchown(descriptor, owner, group); });
  }
  int Fcntl(int descriptor, int command, int argument) override {
    return At([&] { return FileSystem::Fcntl(descriptor, command, argument); });
  }
  int Flock(int descriptor, int operation) override {
    return At([&] { return FileSystem::Flock(descriptor, operation); });
  }
  int RecordLockConflict(int descriptor, int type) override {
    return At([&] { return FileSystem::RecordLockConflict(descriptor, type); });
  }
  ssize_t ListXattr(int descriptor, char* names, std::size_t size) override {
    return At([&] { return FileSystem::ListXattr(descriptor, names, size); });
  }
  ssize_t GetXattr(int descriptor, const char* name, void* value, std::size_t size) override {
    return At([&] { return FileSystem::GetXattr(descriptor, name, value, size); });
  }
  int SetXattr(int descriptor, const char* name, const void* value, std::size_t size) override {
    return At([&] { return FileSystem::SetXattr(descriptor, name, value, size); });
  }
  int CopyAccessAcl(int from, int to) override {
    return At([&] { return FileSystem::CopyAccessAcl(from, to); });
  }

 private:
  // The return type follows the real call, so that the -1 below becomes an int or a ssize_t as the
  // override needs.
  template <typename Real>
  auto At(Real real) -> decltype(real()) {
    // Only the one call with the number failAt is hit; those before and after it go through,
    // including any that the caller makes to clean up. The real call is skipped on a hit, so a
    // failed write or rename has changed nothing on disk.
    if (++calls_ != failAt_) {
      return real();
    }
    if (throws_) {
      throw HostFailure();
    }
    // The POSIX way to fail, -1 with errno set. Callers may look at errno, so it must not keep a
    // value from an earlier call.
    errno = EIO;
    return -1;
  }

  int failAt_;
  bool throws_;
  int calls_ = 0;
};

// What a launch left: the file, how many files stand beside it, what the user was told.
struct Outcome {
  Bytes file;
  // A temporary file that a failed save left beside the target raises this number above the other
  // run's.
  std::size_t names;
  std::vector<ShownMessage> messages;
  std::vector<long> results;
  // Compares the four members in turn, so two launches are equal only if file, file count,
  // messages and results all agree.
  bool operator==(const Outcome&) const = default;
};

class ThrowingFileSystemTest : public SettingsTest {
 protected:
  Outcome LaunchWith(FailingAtCall& system) {
    // A fresh folder for each launch keeps leftovers of an earlier failure out of the count of
    // names. It lives until the outcome has been built from it.
    const ScratchFolder own;
    const std::string path = own.Path("link.atr");
    // Comes before the system under test is installed; otherwise these calls would shift the call
    // numbers.
    WriteBytes(path, AtrFileWith({{2, "TWO"}}));
    messages.Clear();
    window = WindowRecorder{};
    const long blocks = LiveStringBlocks();
    {
      const ScopedFileSystem installed(system);
      // Cancel is for the runs in which the save fails and the dialog stays open. After a
      // successful Ok the dialog has already ended, with kOkResult.
      Launch(path, {Type(kIdBox[0], "ONE"), Click(kOk), Click(kCancel)});
    }
    EXPECT_EQ(LiveStringBlocks(), blocks);
    return {ReadBytes(path), own.Names().size(), messages.Messages(), window.results};
  }
};

// Every call of a launch that reads the file and saves it: a throw there is that call failing.
TEST_F(ThrowingFileSystemTest, AThrowingCallIsACallThatFailed) {
  // This run makes nothing fail. It shows that the script does save and gives the number of calls
  // to go through.
  FailingAtCall counting(0, false);
  const Outcome untouched = LaunchWith(counting);
  ASSERT_EQ(untouched.file, AtrFileWith({{1, "ONE"}, {2, "TWO"}})) << "the launch saved";
  // Keeps the loop below from passing with few or no rounds.
  ASSERT_GT(counting.Calls(), 10);
  for (int call = 1; call <= counting.Calls(); ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    // Each object counts from zero and is good for one launch, so both runs of a round need their
    // own to hit the same call.
    FailingAtCall failing(call, false);
    FailingAtCall throwing(call, true);
    const Outcome failed = LaunchWith(failing);
    // No fixed outcome is expected, since some failures stop the save and others may not. What
    // counts is that throwing at call n leaves the same file, names, messages and results as call
    // n returning an error.
    EXPECT_EQ(LaunchWith(throwing), failed);
  }
}

}  // namespace
