// One table of user scripts played on the headless backend and on the Qt backend: the events a
// host hears and what the dialog ends with must be the same.
#include <gtest/gtest.h>

#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"
#include "qt/EventLog.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;

UserAction Act(UserActionKind kind, UINT control = 0, std::string text = {}, int position = 0,
               DialogKey key = DialogKey::Enter) {
  return {kind, control, std::move(text), position, key};
}
UserAction Type(UINT control, std::string text) {
  return Act(UserActionKind::Type, control, std::move(text));
}
UserAction Paste(UINT control, std::string text) {
  return Act(UserActionKind::Paste, control, std::move(text));
}
UserAction Clear(UINT control) {
  return Act(UserActionKind::Clear, control);
}
UserAction Select(UINT control, int position) {
  return Act(UserActionKind::Select, control, {}, position);
}
UserAction Click(UINT control) {
  return Act(UserActionKind::Click, control);
}
UserAction Key(DialogKey key) {
  return Act(UserActionKind::Key, 0, {}, 0, key);
}
const UserAction kClose = Act(UserActionKind::Close);

// Every character from 0x01 to 0xFF in order.
std::string EveryCharacter() {
  std::string all;
  for (int code = 1; code <= 0xFF; ++code) {
    all += static_cast<char>(code);
  }
  return all;
}
const UserAction kDump = Act(UserActionKind::Dump);

struct Script {
  const char* name;
  std::vector<UserAction> actions;
};

const Script kScripts[] = {
    {"TypingBeyondTheLimitThenEnter",
     {Type(kLimited, "abcdefghijk"), kDump, Type(kFree, "more"), Key(DialogKey::Enter)}},
    {"PasteCutToFit", {Type(kLimited, "abc"), Paste(kLimited, "defghijk"), kDump, Click(kOk)}},
    {"ADigitFirstIsClearedInside",
     {Paste(kLimited, "1ABC"), kDump, Type(kLimited, "9x"), kDump, Clear(kLimited),
      Paste(kLimited, "1234567A"), kDump, Clear(kLimited), Paste(kLimited, "12345678"), kDump,
      Key(DialogKey::Escape)}},
    {"AFailedTransferSelectsTheBox",
     {Clear(kNumber), Click(kOk), kDump, Type(kNumber, "7"), kDump, Key(DialogKey::Enter)}},
    {"OutOfRange", {Clear(kNumber), Type(kNumber, "500"), Key(DialogKey::Enter), kDump, kClose}},
    {"ListPicks",
     {Select(kList, 2), kDump, Select(kList, 9), Select(kList, 0), kDump, Key(DialogKey::Tab),
      kDump, Key(DialogKey::Enter)}},
    {"Buttons",
     {Click(kOther), Click(kOff), kDump, Key(DialogKey::F1), Key(DialogKey::Enter), kDump,
      Click(kCancel)}},
    {"EnterOnAnotherButton", {Click(kOther), Key(DialogKey::Enter), kDump, kClose}},
    {"ActionsThatReachNothing",
     {Type(kList, "x"), Click(kLimited), Type(kHidden, "x"), Select(kFree, 0), Click(kOff),
      Clear(kOk), kDump}},
    {"TabRound",
     {Key(DialogKey::Tab), Key(DialogKey::Tab), Key(DialogKey::Tab), Key(DialogKey::Tab),
      Key(DialogKey::Tab), kDump, Key(DialogKey::Tab), Key(DialogKey::Tab), Key(DialogKey::Tab),
      kDump, Key(DialogKey::Escape)}},
    {"LatinOneText", {Type(kFree, "caf\xe9 \xb5"), Paste(kLimited, "\xc4pfel"), kDump, kClose}},
    {"EveryCharacterTyped", {Type(kFree, EveryCharacter()), kDump, Key(DialogKey::Enter)}},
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
  const std::vector<UserAction> script{Type(kFree, EveryCharacter()), Key(DialogKey::Enter)};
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
