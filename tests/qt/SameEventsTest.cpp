// One table of user scripts played on the headless backend and on the Qt backend: the events a
// host hears and what the dialog ends with must be the same.
#include <gtest/gtest.h>

#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"
#include "qt/EventLog.h"
#include "qt/TestDialog.h"
#include "support/UserActions.h"

namespace {

using namespace test_dialog;

// Every character from 0x01 to 0xFF in order.
std::string EveryCharacter() {
  std::string all;
  for (int code = 1; code <= 0xFF; ++code) {
    all += static_cast<char>(code);
  }
  return all;
}

struct Script {
  const char* name;
  std::vector<UserAction> actions;
};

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
};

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
  EXPECT_EQ(headless.OpenWindows(), 0u);
}

TEST(TypedCharactersTest, ControlCharactersAreNotTypedOnEitherBackend) {
  const Registration registration;
  const std::vector<UserAction> script{Type(kFree, EveryCharacter()), Press(DialogKey::Enter)};
  std::string printable;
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

INSTANTIATE_TEST_SUITE_P(Scripts, SameEventsTest, testing::ValuesIn(kScripts),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
