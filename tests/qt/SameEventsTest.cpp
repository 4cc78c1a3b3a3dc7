// One table of user scripts played on the headless backend and on the Qt backend: the events a
// host hears, what the dialog ends with and the input the script player tells each backend
// must be the same.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"
#include "gesnpx/platform/window/UserActions.h"
#include "qt/EventLog.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;

// Every character from 0x01 to 0xFF in order.
std::string EveryCharacter() {
  std::string all;
  // The counter is an int because a signed char cannot reach 0xFF. Starting at 1 leaves out the
  // null character, which gives 255 characters.
  for (int code = 1; code <= 0xFF; ++code) {
    all += static_cast<char>(code);
  }
  return all;
}

struct Script {
  const char* name;
  std::vector<UserAction> actions;
};

// Each script is a test of its own under its name, so names must be unique and hold only letters
// and digits. A script may stop with the dialog still open, as ActionsThatReachNothing does; the
// player then closes the window, which keeps DoModal from waiting on. In PastedLines the literal
// is split after \x85 because the b that follows is a hex digit and would be read as part of the
// escape.
const Script kScripts[] = {
    {"TypingBeyondTheLimitThenEnter",
     {Type(kLimited, "abcdefghijk"), Dump(), Type(kFree, "more"), Press(DialogKey::Enter)}},
    {"PasteCutToFit", {Type(kLimited, "abc"), Paste(kLimited, "defghijk"), Dump(), Click(kOk)}},
    {"ADigitFirstIsClearedInside",
     {Paste(kLimited, "1ABC"), Dump(), Type(kLimited, "9x"), Dump(), ClearBox(kLimited),
      Paste(kLimited, "1234567A"), Dump(), ClearBox(kLimited), Paste(kLimited, "12345678"), Dump(),
      Press(DialogKey::Escape)}},
    {"AFailedTransferSelectsTheBox",
     {ClearBox(kNumber), Click(kOk), Dump(), Type(kNumber, "7"), Dump(), Press(DialogKey::Enter)}},
    {"OutOfRange",
     {ClearBox(kNumber), Type(kNumber, "500"), Press(DialogKey::Enter), Dump(), CloseWindow()}},
    {"ListPicks",
     {Pick(kList, 2), Dump(), Pick(kList, 9), Pick(kList, 0), Dump(), Press(DialogKey::Tab), Dump(),
      Press(DialogKey::Enter)}},
    {"Buttons",
     {Click(kOther), Click(kOff), Dump(), Press(DialogKey::F1), Press(DialogKey::Enter), Dump(),
      Click(kCancel)}},
    {"EnterOnAnotherButton", {Click(kOther), Press(DialogKey::Enter), Dump(), CloseWindow()}},
    {"ActionsThatReachNothing",
     {Type(kList, "x"), Click(kLimited), Type(kHidden, "x"), Pick(kFree, 0), Click(kOff),
      ClearBox(kOk), Dump()}},
    {"TabRound",
     {Press(DialogKey::Tab), Press(DialogKey::Tab), Press(DialogKey::Tab), Press(DialogKey::Tab),
      Press(DialogKey::Tab), Dump(), Press(DialogKey::Tab), Press(DialogKey::Tab),
      Press(DialogKey::Tab), Dump(), Press(DialogKey::Escape)}},
    {"LatinOneText",
     {Type(kFree, "caf\xe9 \xb5"), Paste(kLimited, "\xc4pfel"), Dump(), CloseWindow()}},
    {"EveryCharacterTyped", {Type(kFree, EveryCharacter()), Dump(), Press(DialogKey::Enter)}},
    {"EveryCharacterPasted", {Paste(kFree, EveryCharacter()), Dump(), Press(DialogKey::Enter)}},
    {"PastedLines",
     {Paste(kFree, "one\ttwo\nthree"), Paste(kLimited, "\r\n"),
      Paste(kLimited,
            "a\x85"
            "b"),
      Dump(), CloseWindow()}},
    {"ShiftTabRound",
     {Press(DialogKey::ShiftTab), Press(DialogKey::ShiftTab), Dump(), Type(kFree, "xy"),
      Press(DialogKey::Tab), Press(DialogKey::ShiftTab), Type(kFree, "z"), Dump(),
      Press(DialogKey::Escape)}},
};

// GoogleTest finds this by argument type and prints the name for a parameter, where it would
// otherwise dump the struct's bytes.
void PrintTo(const Script& script, std::ostream* out) {
  *out << script.name;
}

struct Outcome {
  std::vector<std::string> events;
  INT_PTR result;
  std::string limited;
  std::string free;
  int number;
};

// Runs one dialog from opening to end on the given backend. Backend and log are installed only for
// the inner block, so a second Play can install its own. The log is declared before the scope that
// listens into it and therefore outlives it. The texts are copied into strings because the dialog
// is destroyed on return.
Outcome Play(WindowBackend& backend) {
  EventLog log;
  TestDialog dialog;
  INT_PTR result = 0;
  {
    const ScopedWindowBackend installed(backend);
    const ScopedEventLog listening(log);
    result = dialog.DoModal();
  }
  return {log.Lines(), result, std::string(dialog.limited.View()), std::string(dialog.free.View()),
          dialog.number};
}

class SameEventsTest : public testing::TestWithParam<Script> {
 protected:
  Registration registration_;
};

// The headless run supplies the expected values and the Qt run is held against them, so a
// behaviour wrong in the same way on both would pass here.
TEST_P(SameEventsTest, BothBackendsGiveTheSameEventsAndValues) {
  HeadlessBackend headless(GetParam().actions);
  QtScriptedBackend qt(GetParam().actions);

  const Outcome expected = Play(headless);
  const Outcome actual = Play(qt);
  EXPECT_EQ(actual.events, expected.events);
  EXPECT_EQ(actual.result, expected.result);
  EXPECT_EQ(actual.limited, expected.limited);
  EXPECT_EQ(actual.free, expected.free);
  EXPECT_EQ(actual.number, expected.number);
  // The headless backend must have no window left once the dialog has ended.
  EXPECT_EQ(headless.OpenWindows(), 0u);
}

TEST(TypedCharactersTest, ControlCharactersAreNotTypedOnEitherBackend) {
  const Registration registration;
  const std::vector<UserAction> script{Type(kFree, EveryCharacter()), Press(DialogKey::Enter)};
  std::string printable;
  // Of the 255 characters typed, 0x20 to 0x7E gives 95 and 0xA0 to 0xFF gives 96, so 191 must
  // arrive. The 64 dropped ones include tab and the line breaks. The comparison needs kFree to
  // start empty and to have room for all 191.
  for (int code = 0x20; code <= 0x7E; ++code) {
    printable += static_cast<char>(code);
  }
  for (int code = 0xA0; code <= 0xFF; ++code) {
    printable += static_cast<char>(code);
  }
  HeadlessBackend headless(script);
  QtScriptedBackend qt(script);
  EXPECT_EQ(Play(headless).free, printable);
  EXPECT_EQ(Play(qt).free, printable);
}

TEST(ScriptedPasteTest, LeavesTheUsersClipboardAsItWas) {
  const Registration registration;
  // The clipboard takes ownership in setMimeData, so the test must not delete this object.
  auto* users = new QMimeData;
  users->setText(QStringLiteral("DATA"));
  // A second format besides the text shows that the whole content is kept; saving and restoring
  // only the text would lose the image data.
  users->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
  QGuiApplication::clipboard()->setMimeData(users);
  // Two pastes into different boxes check that each puts in its own text.
  QtScriptedBackend qt(
      {Paste(kFree, "pasted"), ClearBox(kLimited), Paste(kLimited, "ab"), Press(DialogKey::Enter)});
  const Outcome outcome = Play(qt);
  EXPECT_EQ(outcome.free, "pasted");
  EXPECT_EQ(outcome.limited, "ab");
  // The content is asked for again because the clipboard may have deleted the first object when
  // its content was replaced.
  const QMimeData* kept = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->text(), QStringLiteral("DATA"));
  EXPECT_EQ(kept->data(QStringLiteral("image/png")), QByteArray("\x89PNG", 4));
}

// The switch has no default, so a compiler can warn when a new key lacks a name here. The final
// return is for a value outside the enumeration.
std::string KeyName(DialogKey key) {
  switch (key) {
    case DialogKey::Enter:
      return "Enter";
    case DialogKey::Escape:
      return "Escape";
    case DialogKey::F1:
      return "F1";
    case DialogKey::Tab:
      return "Tab";
    case DialogKey::ShiftTab:
      return "Shift+Tab";
  }
  return "?";
}

// A backend that writes down the input the script player tells it, then carries it out.
template <class Backend>
class Told : public Backend {
 public:
  explicit Told(std::vector<UserAction> script) : Backend(std::move(script)) {}

  // One entry for each call, in the order of the calls, written as action, control number and
  // operand with single spaces between. An empty operand leaves a trailing space, as in "close 0
  // ", and the expected lists must contain it.
  std::vector<std::string> input;

  // Like the other overrides, this notes the input before carrying it out, so the input stays on
  // record even when it ends the dialog. Naming Backend in the call bypasses virtual dispatch; a
  // plain call would come back here without end.
  void TypeCharacter(HWND window, UINT box, char character) override {
    Note("type", box, std::string(1, character));
    Backend::TypeCharacter(window, box, character);
  }
  void Paste(HWND window, UINT box, std::string_view text) override {
    Note("paste", box, std::string(text));
    Backend::Paste(window, box, text);
  }
  void Clear(HWND window, UINT box) override {
    Note("clear", box, "");
    Backend::Clear(window, box);
  }
  void Pick(HWND window, UINT list, int position) override {
    Note("pick", list, std::to_string(position));
    Backend::Pick(window, list, position);
  }
  void Click(HWND window, UINT button) override {
    Note("click", button, "");
    Backend::Click(window, button);
  }
  void PressKey(HWND window, UINT control, DialogKey key) override {
    Note("key", control, KeyName(key));
    Backend::PressKey(window, control, key);
  }
  void Close(HWND window) override {
    Note("close", 0, "");
    Backend::Close(window);
  }

 private:
  void Note(const char* what, UINT control, const std::string& operand) {
    input.push_back(std::string(what) + " " + std::to_string(control) + " " + operand);
  }
};

// Where the focus is, which the player reads for every key, is the toolkit's: both must have it
// in the same place after every step, or a key would go elsewhere on one of them.
TEST_P(SameEventsTest, BothBackendsAreToldTheSameInput) {
  Told<HeadlessBackend> headless(GetParam().actions);
  Told<QtScriptedBackend> qt(GetParam().actions);
  Play(headless);
  Play(qt);
  // Two empty lists would also be equal, so this makes sure that the player told the backends
  // something. Even ActionsThatReachNothing yields the final close.
  EXPECT_FALSE(headless.input.empty());
  EXPECT_EQ(qt.input, headless.input);
}

// The table is applied to every TEST_P of this fixture, so each script runs once for outcomes and
// once for told input.
INSTANTIATE_TEST_SUITE_P(Scripts, SameEventsTest, testing::ValuesIn(kScripts),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A script with the exact input expected from it, in the format that Told writes. For example,
// typing "a\tb\x7f\x85\xe9" into kFree leaves three entries, for a, b and \xe9, and then the
// close. Picking "tHREE" becomes position 2, as entries are matched without regard to case and
// counted from 0.
struct ToldCase {
  const char* name;
  std::vector<UserAction> actions;
  std::vector<std::string> input;
};

void PrintTo(const ToldCase& test, std::ostream* out) {
  *out << test.name;
}

// The rules of user input, decided once by the script player: what each backend is told.
const ToldCase kToldCases[] = {
    {"NothingReachesWhatTheUserCannotReach",
     {Type(kList, "x"), Click(kLimited), Type(kHidden, "x"), Pick(kFree, 0), Click(kOff),
      ClearBox(kOk), Paste(kNumber + 100, "x")},
     {"close 0 "}},
    {"OnlyTypedCharactersAreGiven",
     {Type(kFree, "a\tb\x7f\x85\xe9")},
     {"type 9103 a", "type 9103 b", "type 9103 \xe9", "close 0 "}},
    {"AKeyGoesToTheControlWithTheFocus",
     {Press(DialogKey::Tab), Pick(kList, 1), Press(DialogKey::Tab), Click(kOther),
      Press(DialogKey::Escape)},
     {"key 9101 Tab", "pick 9101 1", "key 9101 Tab", "click 9106 ", "key 9106 Escape"}},
    {"APickByTextIsThePositionOfTheEntry",
     {UserAction{UserActionKind::SelectText, kList, "tHREE", 0, DialogKey::Enter}},
     {"pick 9101 2", "close 0 "}},
};

class ToldInputTest : public testing::TestWithParam<ToldCase> {
 protected:
  Registration registration_;
};

// Both backends are held against a written list and not against each other, so a rule broken alike
// on both still shows up.
TEST_P(ToldInputTest, EachBackendIsToldOnlyTheInputTheRulesLeave) {
  Told<HeadlessBackend> headless(GetParam().actions);
  Told<QtScriptedBackend> qt(GetParam().actions);
  Play(headless);
  Play(qt);
  EXPECT_EQ(headless.input, GetParam().input);
  EXPECT_EQ(qt.input, GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(Rules, ToldInputTest, testing::ValuesIn(kToldCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
