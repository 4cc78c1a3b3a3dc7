/*
 * Checks the Qt dialog's geometry, styles, drawing, Tab order and frames against the template it
 * is built from. Most tests run a TestDialog through RunDriven and look at it while it is open. An
 * item's index is the link between the two sides: it picks the entry in the template and the
 * widget in the backend, while the window model is asked by control id. Drawing is checked by
 * comparing pictures of a widget in two states, not against stored images. The frame test builds a
 * small template of its own and creates, shows and destroys the window itself.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <array>

#include "qt/NoEvents.h"
#include "qt/OnDialog.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;

// Dialog units to pixels as the original platform's MulDiv does it, from the font's metrics.
int Scale(int units, int base, int parts) {
  // Adding half the divisor rounds to the nearest pixel, halves upwards, for units of zero or
  // more: 7 units across at base 6 are 42 / 4 = 10.5, computed as 44 / 4 = 11.
  return (units * base + parts / 2) / parts;
}

class QtLayoutTest : public testing::Test {
 protected:
  Registration registration_;
  QtBackend backend_;
  TestDialog dialog_;
};

TEST_F(QtLayoutTest, EveryItemStandsAtItsTemplateRectangleInPixelsOfTheDialogFont) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    const QWidget& shown = backend_.DialogWidget(window);
    // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
    EXPECT_EQ(QFontInfo(shown.font()).pixelSize(), 11) << "8 points at 96 dots per inch";
    EXPECT_EQ(shown.logicalDpiX(), 96);
    // The template's face's own base units at that resolution.
    const int baseX = 6;
    const int baseY = 13;
    const DialogTemplate& dialog = Template();
    EXPECT_EQ(shown.size(), QSize(Scale(dialog.width, baseX, 4), Scale(dialog.height, baseY, 8)));
    EXPECT_EQ(shown.minimumSize(), shown.maximumSize()) << "a fixed size";

    for (std::size_t index = 0; index < dialog.items.size(); ++index) {
      const DialogRect& rect = dialog.items[index].rect;
      // Width and height are scaled by themselves, not taken as the distance between scaled edges.
      // At base 6, x 1 and width 1 both become 2 pixels, so the right edge is at 4, though 2 units
      // alone scale to 3.
      const QRect expected(Scale(rect.x, baseX, 4), Scale(rect.y, baseY, 8),
                           Scale(rect.width, baseX, 4), Scale(rect.height, baseY, 8));
      // An item may be the child of a frame, so its rectangle is taken relative to the dialog and
      // not to its parent.
      const QRect actual = OnDialog(backend_.ItemWidget(window, index));
      if (dialog.items[index].kind == ControlKind::ComboBox) {
        // A closed drop-down list is one line high; the template's height is the opened list's.
        EXPECT_EQ(actual.topLeft(), expected.topLeft()) << "item " << index;
        EXPECT_EQ(actual.width(), expected.width()) << "item " << index;
        EXPECT_LT(actual.height(), expected.height()) << "item " << index;
      } else {
        EXPECT_EQ(actual, expected) << "item " << index;
      }
    }
  });
}

TEST_F(QtLayoutTest, TheTemplatesStylesShowOnTheWidgets) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& shown = backend_.DialogWidget(window);
    EXPECT_EQ(shown.windowTitle(), "Test dialog");
    EXPECT_EQ(shown.windowModality(), Qt::ApplicationModal);

    const auto* list = qobject_cast<QComboBox*>(&backend_.ItemWidget(window, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable()) << "a drop-down list allows no typing";
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), -1) << "no selection until the program sets one";
    EXPECT_TRUE(list->currentText().isEmpty());

    EXPECT_TRUE(qobject_cast<QPushButton*>(&backend_.ItemWidget(window, 4))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(&backend_.ItemWidget(window, 5))->isDefault());
    EXPECT_FALSE(backend_.ItemWidget(window, 6).isEnabled());

    const auto* right = qobject_cast<QLabel*>(&backend_.ItemWidget(window, 9));
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->alignment() & Qt::AlignRight);
    EXPECT_TRUE(qobject_cast<QLabel*>(&backend_.ItemWidget(window, 8))->alignment() &
                Qt::AlignLeft);
    const QWidget& hidden = backend_.ItemWidget(window, 10);
    // A child of a hidden window is not visible either, so this tells something only because the
    // dialog itself is shown.
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(hidden.isEnabled());

    const auto* frame = qobject_cast<QGroupBox*>(&backend_.ItemWidget(window, 11));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Frame");
    // The frame lies behind the controls it holds: a click there reaches the control.
    for (std::size_t index = 0; index < 4; ++index) {
      const QWidget& control = backend_.ItemWidget(window, index);
      // childAt gives the topmost widget at a point; a frame lying over its controls would be
      // returned in their place.
      EXPECT_EQ(shown.childAt(OnDialog(control).center()), &control) << "item " << index;
    }
  });
}

TEST_F(QtLayoutTest, AnEditBoxScrollsSidewaysAsTextIsTyped) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = backend_.ItemWidget(window, 2);
    box.setFocus();
    const QString typed(60, 'W');
    QTest::keyClicks(&box, typed);
    EXPECT_EQ(backend_.Control(window, Template().items[2].id)->Text(), typed.toStdString());
    // Makes sure that the text really is wider than the box. If it fitted, the comparison above
    // would pass without any scrolling.
    EXPECT_GT(box.fontMetrics().horizontalAdvance(typed), box.width());
  });
}

TEST_F(QtLayoutTest, AShortTextShowsFromItsStartAfterALongOne) {
  // Returns the picture of a box holding "abc" after another text was typed and deleted. Each call
  // runs a dialog of its own, so only the earlier text differs, and a scroll position left over
  // from it would show.
  const auto picture = [&](const QString& before) {
    TestDialog dialog;
    QImage shown;
    RunDriven(backend_, dialog, [&](HWND window) {
      QWidget& box = backend_.ItemWidget(window, 2);
      box.setFocus();
      QTest::keyClicks(&box, before);
      box.repaint();  // drawn as the long text stands
      QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(&box, Qt::Key_Delete);
      QTest::keyClicks(&box, "abc");
      shown = box.grab().toImage();
    });
    return shown;
  };
  const QImage afterLong = picture(QString(60, 'W'));
  // Two null images compare equal, so without this check a failed grab could pass the comparison
  // below.
  EXPECT_FALSE(afterLong.isNull());
  EXPECT_EQ(afterLong, picture("x"));
}

TEST_F(QtLayoutTest, TheFocusShowsOnEveryKindOfControl) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& shown = backend_.DialogWidget(window);
    shown.activateWindow();
    // A widget has the focus only while its window is active, so the hasFocus checks below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    // The list, an edit box and a button: each drawn with the focus, then without.
    for (const std::size_t index : {0u, 2u, 5u}) {
      QWidget& control = backend_.ItemWidget(window, index);
      // Given as the Tab key gives it, since a style may draw its focus mark only for focus that
      // came by keyboard.
      control.setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(control.hasFocus()) << "item " << index;
      const QImage focused = control.grab().toImage();
      // Item 3 is not among those tested, so the focus is sure to leave the control, and the two
      // pictures differ by the focus alone.
      backend_.ItemWidget(window, 3).setFocus(Qt::TabFocusReason);
      ASSERT_FALSE(control.hasFocus()) << "item " << index;
      EXPECT_NE(control.grab().toImage(), focused) << "item " << index;
    }
  });
}

TEST_F(QtLayoutTest, TabGoesThroughTheTabStopsInTemplateOrderAndRoundAgain) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& shown = backend_.DialogWidget(window);
    // The disabled button is passed over; the labels and the frame take no Tab.
    const std::vector<std::size_t> expected{1, 2, 3, 4, 5, 7, 0, 1};
    // The expected order starts from here: the list has the focus when the dialog opens. Tab comes
    // back to it after item 7, and one more Tab shows that the round starts again.
    ASSERT_EQ(shown.focusWidget(), &backend_.ItemWidget(window, 0));
    for (const std::size_t index : expected) {
      QTest::keyClick(shown.focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(shown.focusWidget(), &backend_.ItemWidget(window, index)) << "item " << index;
      // The window model must follow each move that the widgets make.
      EXPECT_EQ(backend_.Focus(window), Template().items[index].id);
    }
  });
}

// A frame that the program hides or disables keeps or takes nothing from the box that stands
// in it, as the window model's frame hides and disables only itself; shown and enabled again,
// it holds the box again. The box never moves.
TEST(QtFrameTest, HidingOrDisablingAFrameLeavesTheBoxInIt) {
  constexpr UINT kBox = 10;
  constexpr UINT kFrame = 11;
  // The box spans 40 to 100 across and 20 to 32 down, inside the frame's 10 to 110 and 10 to 50.
  // It has to lie inside for the frame to hold it.
  static constexpr std::array kItems{
      DialogItem{kBox,
                 ControlKind::Edit,
                 "",
                 {40, 20, 60, 12},
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
      // Named by its label, the box stands in the frame.
      DialogItem{IDC_STATIC, ControlKind::Static, "Box", {14, 22, 24, 8}, WS_CHILD | WS_VISIBLE},
      DialogItem{kFrame,
                 ControlKind::Button,
                 "Frame",
                 {10, 10, 100, 40},
                 WS_CHILD | WS_VISIBLE | BS_GROUPBOX}};
  static constexpr DialogTemplate kDialog{
      1, WS_POPUP | WS_CAPTION | DS_SETFONT, 0, "Frame", "MS Sans Serif", 8, 120, 60, kItems};
  // apply with false hides or disables the frame, with true it undoes that.
  struct Change {
    const char* name;
    void (*apply)(ControlView& frame, bool on);
  };
  constexpr Change kChanges[] = {
      {"hide", [](ControlView& frame, bool on) { frame.SetVisible(on); }},
      {"disable", [](ControlView& frame, bool on) { frame.SetEnabled(on); }},
  };
  // Declared before the backend that is given it, so it is destroyed after it.
  NoEvents events;
  QtBackend backend;
  const HWND window = backend.CreateDialogWindow(kDialog, events);
  QWidget& shown = backend.DialogWidget(window);
  shown.show();
  shown.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
  QWidget& box = *backend.ControlWidget(window, kBox);
  QWidget& frameWidget = *backend.ControlWidget(window, kFrame);
  // The changes go through the model's view of the frame, as a program makes them; the widgets are
  // only looked at.
  ControlView& frame = *backend.Control(window, kFrame);
  const QRect at = OnDialog(box);
  box.setFocus();
  // Qt hides and disables children along with their parent, so the box cannot stay a plain child
  // while the frame is off. The parent is therefore checked here and after the frame is back on,
  // but not in between.
  EXPECT_EQ(box.parentWidget(), &frameWidget);
  for (const Change& change : kChanges) {
    change.apply(frame, false);
    // Hiding or disabling a widget takes the focus from it, so keeping the focus is part of what
    // the box must show.
    EXPECT_TRUE(box.isVisible() && box.isEnabled() && box.hasFocus()) << change.name;
    EXPECT_EQ(OnDialog(box), at) << change.name;
    change.apply(frame, true);
    EXPECT_EQ(box.parentWidget(), &frameWidget) << change.name;
    EXPECT_TRUE(box.isVisible() && box.isEnabled() && box.hasFocus()) << change.name;
    EXPECT_EQ(OnDialog(box), at) << change.name;
  }
  // RunDriven is not used here, so the test ends the window it created.
  backend.DestroyDialogWindow(window);
}

}  // namespace
