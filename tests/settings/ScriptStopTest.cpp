#include <ostream>

#include "settings/SettingsTest.h"

namespace {

// A number the settings dialog gives no control: IDOK, which is not its Ok button.
constexpr UINT kNoSuchControl = IDOK;

struct StopCase {
  const char* name;
  UserAction action;
};

void PrintTo(const StopCase& stop, std::ostream* out) {
  *out << stop.name;
}

class ScriptStopTest : public SettingsTest, public testing::WithParamInterface<StopCase> {};

// Whatever the action would do, a control the dialog lacks ends the script there, and the Ok
// after it is never pressed: the file stays as the launch made it.
TEST_P(ScriptStopTest, AnActionOnAControlTheDialogLacksStopsTheScriptAndSaysWhy) {
  Launch(File(), {Type(kTimeout, "9"), GetParam().action, Click(kOk)});
  const std::vector<std::pair<std::size_t, ScriptStop>> expected{{1, ScriptStop::NoSuchControl}};
  EXPECT_EQ(window.stops, expected);
  EXPECT_EQ(window.results, std::vector<long>{kCancelResult});
  EXPECT_EQ(ReadBytes(File()), DefaultAtrFile());
}

INSTANTIATE_TEST_SUITE_P(
    EveryActionNamingAControl, ScriptStopTest,
    testing::Values(StopCase{"type", Type(kNoSuchControl, "1")},
                    StopCase{"paste", Paste(kNoSuchControl, "1")},
                    StopCase{"clear", ClearBox(kNoSuchControl)},
                    StopCase{"select", Pick(kNoSuchControl, 0)},
                    StopCase{"select_text", PickText(kNoSuchControl, "Odd")},
                    StopCase{"click", Click(kNoSuchControl)},
                    StopCase{"click_aggregate", UserAction{UserActionKind::Click, kNoSuchControl}},
                    StopCase{"expect", Expect(kNoSuchControl, "")}),
    [](const testing::TestParamInfo<StopCase>& param) { return param.param.name; });

TEST_F(SettingsTest, EachStopSaysWhichKindOfStopItIs) {
  const struct {
    UserAction step;
    ScriptStop reason;
  } cases[] = {
      {StopScript(), ScriptStop::Step},
      {Expect(kTimeout, "no such text"), ScriptStop::Step},
      {StopIfUnchanged(), ScriptStop::Step},
      {Pick(kParity, 99), ScriptStop::NoEntry},
      {PickText(kParity, "no such entry"), ScriptStop::NoEntry},
  };
  for (const auto& stop : cases) {
    window.stops.clear();
    Launch(File(), {stop.step, Click(kOk)});
    const std::vector<std::pair<std::size_t, ScriptStop>> expected{{0, stop.reason}};
    EXPECT_EQ(window.stops, expected) << static_cast<int>(stop.reason);
  }
  EXPECT_EQ(window.results, std::vector<long>(std::size(cases), kCancelResult));
}

}  // namespace
