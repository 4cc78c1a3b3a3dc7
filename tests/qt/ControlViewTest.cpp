// The window model's operations on an edit box and a list, applied to the headless controls
// and to the Qt widgets: the same answers and the same change reports.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;

// Keeps the id of each control whose text changed and ignores the other events. The list is not
// cleared between steps, so its size is a running total.
class CountingEvents : public DialogEvents {
 public:
  void TextChanged(UINT control) override { changes.push_back(control); }
  void ButtonClicked(UINT) override {}
  void KeyPressed(DialogKey) override {}
  void CloseRequested() override {}
  std::vector<UINT> changes;
};

// Each step gets both views and uses the one it needs, so that one table can drive the box and the
// list.
struct Step {
  const char* name;
  std::function<void(ControlView& box, ListView& list)> apply;
};

// The order counts: a step starts from what the steps before it left, so adding, moving or
// removing one changes the states that later steps describe.
const Step kSteps[] = {
    {"set text", [](ControlView& box, ListView&) { box.SetText("hello world"); }},
    {"same text again", [](ControlView& box, ListView&) { box.SetText("hello world"); }},
    {"select 2..5", [](ControlView& box, ListView&) { box.SetSelection(2, 5); }},
    {"select backwards", [](ControlView& box, ListView&) { box.SetSelection(6, 1); }},
    {"select nothing", [](ControlView& box, ListView&) { box.SetSelection(-1, 0); }},
    {"select to the end", [](ControlView& box, ListView&) { box.SetSelection(3, -1); }},
    {"clear", [](ControlView& box, ListView&) { box.ClearSelection(); }},
    {"clear nothing", [](ControlView& box, ListView&) { box.ClearSelection(); }},
    {"beyond the text", [](ControlView& box, ListView&) { box.SetSelection(1, 40); }},
    {"scroll", [](ControlView& box, ListView&) { box.ScrollCaretIntoView(); }},
    {"limit", [](ControlView& box, ListView&) { box.SetTextLimit(8); }},
    {"longer than the limit", [](ControlView& box, ListView&) { box.SetText("0123456789AB"); }},
    {"select all, clear",
     [](ControlView& box, ListView&) {
       box.SetSelection(0, -1);
       box.ClearSelection();
     }},
    {"disable, hide",
     [](ControlView& box, ListView&) {
       box.SetEnabled(false);
       box.SetVisible(false);
     }},
    {"first entries",
     [](ControlView&, ListView& list) {
       list.Insert(-1, "b");
       list.Insert(0, "a");
       list.Insert(7, "nowhere");
     }},
    {"select, insert before",
     [](ControlView&, ListView& list) {
       list.Select(1);
       list.Insert(0, "first");
     }},
    {"data",
     [](ControlView&, ListView& list) {
       list.SetData(2, 0xBEEF);
       list.SetData(9, 1);
     }},
    {"delete before and the selected",
     [](ControlView&, ListView& list) {
       list.Delete(0);
       list.Delete(1);
       list.Delete(5);
     }},
    {"select none", [](ControlView&, ListView& list) { list.Select(17); }},
    {"reset",
     [](ControlView&, ListView& list) {
       list.Select(0);
       list.Reset();
     }},
};

// Puts all that the views answer into one line, so one string comparison covers text, selection,
// limit, flags, change count and entries. An extra or missing change report shows from its step
// onwards, as the count is a total.
std::string Describe(const ControlView& box, const ListView& list, const CountingEvents& events) {
  std::ostringstream state;
  const auto [first, last] = box.Selection();
  state << "'" << box.Text() << "' sel " << first << "-" << last << " limit " << box.TextLimit()
        << (box.Enabled() ? "" : " disabled") << (box.Visible() ? "" : " hidden") << " changes "
        << events.changes.size() << " | list " << list.Selection() << ":";
  for (int index = 0; index < list.Count(); ++index) {
    state << " " << list.EntryText(index) << "=" << list.Data(index);
  }
  return state.str();
}

// Runs the steps on a new window and describes it after each one, not just at the end, so that the
// first differing string names the step where the backends part.
std::vector<std::string> Apply(WindowBackend& backend) {
  CountingEvents events;
  const HWND window = backend.CreateDialogWindow(Template(), events);
  // Both ids must be in Template(), as the returned pointers are dereferenced without a check.
  ControlView& box = *backend.Control(window, kLimited);
  ListView& list = *backend.List(window, kList);
  std::vector<std::string> states;
  for (const Step& step : kSteps) {
    step.apply(box, list);
    states.push_back(std::string(step.name) + ": " + Describe(box, list, events));
  }
  // The views are not used past this point; the states are strings of their own.
  backend.DestroyDialogWindow(window);
  return states;
}

// No expected values are written down: the headless controls are the reference. A change made to
// both backends alike passes here.
TEST(ControlViewTest, QtWidgetsAnswerAsTheHeadlessControlsDo) {
  HeadlessBackend headless;
  QtBackend qt;
  EXPECT_EQ(Apply(qt), Apply(headless));
}

TEST(ControlViewTest, OnlyEditBoxesReportChangesAndOtherControlsHaveNoEntries) {
  QtBackend qt;
  CountingEvents events;
  const HWND window = qt.CreateDialogWindow(Template(), events);
  // Neither control is an edit box. Their texts are read back below, so the empty change list
  // cannot come from a SetText that did nothing.
  qt.Control(window, kOther)->SetText("Renamed");
  qt.Control(window, kHidden)->SetText("Shown");
  EXPECT_EQ(qt.Control(window, kOther)->Text(), "Renamed");
  EXPECT_EQ(qt.Control(window, kHidden)->Text(), "Shown");
  EXPECT_TRUE(events.changes.empty());
  // A control without entries gives a null list, and the id that labels share finds no control.
  EXPECT_EQ(qt.List(window, kFree), nullptr);
  EXPECT_EQ(qt.Control(window, IDC_STATIC), nullptr);
  qt.DestroyDialogWindow(window);
}

}  // namespace
