// Keys and clicks that only real widgets have, pressed with QTest on the Qt dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "qt/EventLog.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;
using testing::Contains;
using testing::ElementsAre;

// Index of an item in the test template, not a control id. The tests below show that this box
// holds eight characters and no more.
constexpr std::size_t kLimitedItem = 1;
constexpr std::size_t kFreeItem = 2;

// Each test gets its own backend, dialog and log. RunDriven hands the window to the test's
// function while the dialog runs; if that function leaves the dialog open, the result is -2, as
// the tests of Enter and of the first digit expect.
class QtKeysTest : public testing::Test {
 protected:
  QWidget& Box(HWND window, std::size_t item) { return backend_.ItemWidget(window, item); }
  // The text of a box as the window model reads it.
  std::string TextOf(HWND window, std::size_t item) {
    // ItemWidget takes an index but Control takes an id, so the index is turned into the item's id
    // first. Reading the model and not the widget makes a key that changed only the widget fail
    // the test.
    return backend_.Control(window, Template().items[item].id)->Text();
  }

  Registration registration_;
  QtBackend backend_;
  TestDialog dialog_;
  EventLog log_;
  // Declared after log_, so it is built once the log exists and is taken down before the log goes.
  ScopedEventLog installed_{log_};
};

TEST_F(QtKeysTest, TheNinthCharacterTypedIsRefused) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = Box(window, kLimitedItem);
    box.setFocus();
    QTest::keyClicks(&box, "abcdefghi");
    EXPECT_EQ(TextOf(window, kLimitedItem), "abcdefgh");
    // Backspace brings the full box down to seven characters. X then takes the eighth place and Y
    // is refused, which shows that the limit counts the present text and not the keys pressed.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, "XY");
    EXPECT_EQ(TextOf(window, kLimitedItem), "abcdefgX");
  });
}

TEST_F(QtKeysTest, APasteIsCutToWhatFits) {
  struct Case {
    const char* typed;
    const char* pasted;
    const char* expected;
  };
  // In the first case three characters stand in the box, so five of the eight pasted fit: "defgh".
  // In the second the box is full and the paste adds nothing.
  for (const Case& step :
       {Case{"abc", "defghijk", "abcdefgh"}, Case{"abcdefgh", "xyz", "abcdefgh"}}) {
    TestDialog dialog;
    RunDriven(backend_, dialog, [&](HWND window) {
      QWidget& box = Box(window, kLimitedItem);
      box.setFocus();
      QTest::keyClicks(&box, step.typed);
      QGuiApplication::clipboard()->setText(step.pasted);
      QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(TextOf(window, kLimitedItem), step.expected) << step.typed << " + " << step.pasted;
    });
  }
}

TEST_F(QtKeysTest, APasteTakesTheFirstLineOfTypedCharactersAndRefusesOtherCharacters) {
  struct Case {
    QString pasted;
    const char* expected;
  };
  // In the first case the tab and the control character U+0085 are dropped and the line break ends
  // the paste, leaving "abcd". In the second the text starts with a line break, so its first line
  // is empty. In the third a single character without a byte refuses the whole paste: not even
  // "caf" goes in.
  const Case cases[] = {
      {QStringLiteral("ab\tc\u0085d\nsecond"), "old abcd"},
      {QStringLiteral("\r\nnext"), "old "},
      {QStringLiteral("caf\u00e9 \u20ac"), "old "},  // no byte for the euro sign: nothing
  };
  for (const Case& step : cases) {
    TestDialog dialog;
    RunDriven(backend_, dialog, [&](HWND window) {
      QWidget& box = Box(window, kFreeItem);
      box.setFocus();
      // Text already in the box shows that a paste goes in at the caret and that a refused one
      // leaves what was there.
      QTest::keyClicks(&box, "old ");
      QGuiApplication::clipboard()->setText(step.pasted);
      QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(TextOf(window, kFreeItem), step.expected) << step.pasted.toStdString();
    });
  }
}

TEST_F(QtKeysTest, CtrlZUndoesTheUsersEditsOneAtATime) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = Box(window, kFreeItem);
    box.setFocus();
    QTest::keyClicks(&box, "abc");
    // Home parts the typing into two edits, "abc" and the X before it. The first Ctrl+Z takes back
    // only the X, the second the three letters together.
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClicks(&box, "X");
    ASSERT_EQ(TextOf(window, kFreeItem), "Xabc");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TextOf(window, kFreeItem), "abc");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TextOf(window, kFreeItem), "");
  });
}

// Opens the box's context menu and picks the entry of a mnemonic once the menu is up.
void PickFromMenu(QWidget& box, Qt::Key mnemonic) {
  bool shown = false;
  // Set before the event is sent, because sendEvent returns only when the menu has closed; the
  // timer fires inside the menu's loop. That also lets the function capture shown by reference.
  // Its ASSERT_TRUE leaves only the function itself, so shown is what tells the caller that a menu
  // came up.
  QTimer::singleShot(0, &box, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    shown = true;
    QTest::keyClick(QApplication::activePopupWidget(), mnemonic);
  });
  QContextMenuEvent opened(QContextMenuEvent::Keyboard, QPoint(2, 2),
                           box.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&box, &opened);
  EXPECT_TRUE(shown) << "no menu";
}

// Redo is offered alike by both keys that desktops bind to it and by the menu. What a screen
// reader hears of each is read on the accessibility bus (tests/display/read-the-bus.py).
TEST_F(QtKeysTest, UndoAndRedoByKeyAndByMenu) {
  struct Step {
    const char* what;
    std::function<void(QWidget&)> press;
    const char* text;
  };
  const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers) {
    // Captured by value, since the returned function runs long after key has returned.
    return [=](QWidget& box) { QTest::keyClick(&box, pressed, modifiers); };
  };
  // The steps run in this order on one box, each starting from the text the last one left: undo
  // empties it, redo brings "abc" back. A step put in between changes what the later ones must
  // expect.
  const Step steps[] = {
      {"Ctrl+Z", key(Qt::Key_Z, Qt::ControlModifier), ""},
      {"Ctrl+Y", key(Qt::Key_Y, Qt::ControlModifier), "abc"},
      {"Ctrl+Z", key(Qt::Key_Z, Qt::ControlModifier), ""},
      {"Ctrl+Shift+Z", key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), "abc"},
      {"the menu's Undo", [](QWidget& box) { PickFromMenu(box, Qt::Key_U); }, ""},
      {"the menu's Redo", [](QWidget& box) { PickFromMenu(box, Qt::Key_R); }, "abc"},
  };
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = Box(window, kFreeItem);
    box.setFocus();
    QTest::keyClicks(&box, "abc");
    for (const Step& step : steps) {
      step.press(box);
      EXPECT_EQ(TextOf(window, kFreeItem), step.text) << step.what;
    }
  });
}

TEST_F(QtKeysTest, TheContextMenusPasteFollowsTheRulesOfAPaste) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = Box(window, kLimitedItem);
    box.setFocus();
    QTest::keyClicks(&box, "ab");
    // The first line is "c", a tab and "d". Without the tab it adds "cd" to "ab", so "abcd" is
    // expected; the long second line would fill the box to its limit if it were not cut off.
    QGuiApplication::clipboard()->setText(QStringLiteral("c\td\nefghijklm"));
    bool menuShown = false;
    // The menu runs its own loop: it is answered once it is up, by its Paste's mnemonic.
    QTimer::singleShot(0, &box, [&] {
      ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
      // The cast makes sure that the popup is a menu before a mnemonic is sent to it.
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      menuShown = true;
      QTest::keyClick(menu, Qt::Key_P);
    });
    QContextMenuEvent opened(QContextMenuEvent::Keyboard, QPoint(2, 2),
                             box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &opened);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(TextOf(window, kLimitedItem), "abcd");
  });
}

TEST_F(QtKeysTest, TheEditingKeysMoveTheCaretAndChangeTheText) {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  };
  struct Case {
    const char* typed;
    std::vector<Key> keys;
    // Typed after the keys, to show where they left the caret or what they left selected.
    const char* typedAfter;
    const char* expected;
  };
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers control = Qt::ControlModifier;
  // Two Lefts in "abcdef" put the caret after the d, so Backspace gives "abcef". Shift and two
  // Rights from Home select "ab"; cut and pasted at the end, it gives "cdefab". In the copy case
  // End drops the selection first, otherwise the paste would replace "abc" with itself. The last
  // case checks that keys with nothing to act on leave an empty box usable.
  const Case cases[] = {
      {"abcdef", {{Qt::Key_Home}, {Qt::Key_Delete}}, "", "bcdef"},
      {"abcdef", {{Qt::Key_Left}, {Qt::Key_Left}, {Qt::Key_Backspace}}, "", "abcef"},
      {"abcdef", {{Qt::Key_Home, shift}}, "X", "X"},
      {"abcdef", {{Qt::Key_Home}, {Qt::Key_End}}, "!", "abcdef!"},
      {"abcdef",
       {{Qt::Key_Home},
        {Qt::Key_Right, shift},
        {Qt::Key_Right, shift},
        {Qt::Key_X, control},
        {Qt::Key_End},
        {Qt::Key_V, control}},
       "",
       "cdefab"},
      {"abc",
       {{Qt::Key_A, control}, {Qt::Key_C, control}, {Qt::Key_End}, {Qt::Key_V, control}},
       "",
       "abcabc"},
      {"abc", {{Qt::Key_Left, shift}, {Qt::Key_Delete}}, "", "ab"},
      {"", {{Qt::Key_Backspace}, {Qt::Key_Delete}, {Qt::Key_Left}}, "z", "z"},
  };
  for (const Case& step : cases) {
    TestDialog dialog;
    RunDriven(backend_, dialog, [&](HWND window) {
      QWidget& box = Box(window, kFreeItem);
      box.setFocus();
      QTest::keyClicks(&box, step.typed);
      for (const Key& key : step.keys) {
        QTest::keyClick(&box, key.key, key.modifiers);
      }
      QTest::keyClicks(&box, step.typedAfter);
      EXPECT_EQ(TextOf(window, kFreeItem), step.expected) << step.typed << " then keys";
    });
  }
}

TEST_F(QtKeysTest, AClickPutsTheCaretAndADoubleClickSelectsAWord) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = Box(window, kFreeItem);
    box.setFocus();
    QTest::keyClicks(&box, "one two");
    // Left of the first character's middle: the caret goes before it.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(1, box.height() / 2));
    // The typed character marks the place of the caret, which the test does not read directly.
    QTest::keyClicks(&box, "<");
    EXPECT_EQ(TextOf(window, kFreeItem), "<one two");
    // Past the end of the text: the word before it.
    QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier,
                       QPoint(box.width() - 4, box.height() / 2));
    // The double click has selected "two", so the 2 replaces the word and leaves the space before
    // it.
    QTest::keyClicks(&box, "2");
    EXPECT_EQ(TextOf(window, kFreeItem), "<one 2");
  });
}

TEST_F(QtKeysTest, EnterPressesTheDefaultButtonWhenTheFocusIsInABox) {
  const INT_PTR result = RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = Box(window, kFreeItem);
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClicks(&box, "saved");
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(result, IDOK);
  // The typed text reaches the dialog's own member when it closes with OK; the test of Escape
  // checks that cancelling leaves that member empty.
  EXPECT_EQ(dialog_.free.View(), "saved");
}

TEST_F(QtKeysTest, EnterPressesTheButtonThatHasTheFocus) {
  const INT_PTR result = RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& other = backend_.ItemWidget(window, 5);
    QTest::mouseClick(&other, Qt::LeftButton);
    ASSERT_EQ(backend_.DialogWidget(window).focusWidget(), &other);
    QTest::keyClick(&other, Qt::Key_Return);
    // Checked inside the function, while the dialog still runs, to show that Enter went to this
    // button and not to the default one, which would have closed it.
    EXPECT_TRUE(backend_.IsOpen(window));
  });
  EXPECT_EQ(result, -2) << "the dialog stayed open";
  // The list must match exactly, so it also shows that moving the focus by a click adds no focus
  // line of its own.
  EXPECT_THAT(log_.Lines(), ElementsAre("focus 9101", "message 'Other was pressed' 48 0",
                                        "message 'Other was pressed' 48 0", "closed -2"))
      << "once for the click, once for Enter";
}

TEST_F(QtKeysTest, TheDefaultButtonIsTheFocusedPushButtonElseOk) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    // Collects every marked button rather than looking for one, so that two defaults at once fail
    // too. The cast is unchecked: all four ids must belong to push buttons.
    const auto defaults = [&] {
      std::vector<UINT> marked;
      for (const UINT button : {kOk, kOther, kOff, kCancel}) {
        if (static_cast<QPushButton*>(backend_.ControlWidget(window, button))->isDefault()) {
          marked.push_back(button);
        }
      }
      return marked;
    };
    EXPECT_THAT(defaults(), ElementsAre(kOk)) << "at the start";
    QTest::mouseClick(backend_.ControlWidget(window, kOther), Qt::LeftButton);
    EXPECT_THAT(defaults(), ElementsAre(kOther)) << "clicked";
    // The focused widget is asked for anew before each Tab, since the last key has moved the
    // focus.
    QTest::keyClick(backend_.DialogWidget(window).focusWidget(), Qt::Key_Tab);
    EXPECT_THAT(defaults(), ElementsAre(kCancel)) << "tabbed to Cancel";
    QTest::keyClick(backend_.DialogWidget(window).focusWidget(), Qt::Key_Tab);
    EXPECT_THAT(defaults(), ElementsAre(kOk)) << "tabbed on to the list";
  });
}

TEST_F(QtKeysTest, EscapeAndTheCloseButtonCancel) {
  using Way = std::function<void(QWidget&)>;
  // One way sends a key to the focused control; the other closes the window beneath the dialog's
  // widget, with no control involved.
  const std::vector<Way> ways{
      [](QWidget& shown) { QTest::keyClick(shown.focusWidget(), Qt::Key_Escape); },
      [](QWidget& shown) { shown.windowHandle()->close(); },
  };
  for (const Way& way : ways) {
    TestDialog dialog;
    EXPECT_EQ(RunDriven(backend_, dialog,
                        [&](HWND window) {
                          QWidget& box = Box(window, kFreeItem);
                          box.setFocus();
                          // Gives the cancelled dialog something to discard, so that the empty
                          // member checked below means something.
                          QTest::keyClicks(&box, "dropped");
                          way(backend_.DialogWidget(window));
                        }),
              IDCANCEL);
    EXPECT_TRUE(dialog.free.IsEmpty());
  }
}

TEST_F(QtKeysTest, F1AsksForHelp) {
  RunDriven(backend_, dialog_,
            [&](HWND window) { QTest::keyClick(&Box(window, kLimitedItem), Qt::Key_F1); });
  // Contains, not ElementsAre, because the log also holds lines for the focus and the closing. The
  // two numbers are the help command and its data, in the order EventLog writes them.
  EXPECT_THAT(log_.Lines(), Contains(std::string("help ") + kHelpFile + " 1 66"));
}

TEST_F(QtKeysTest, ADigitTypedFirstIsClearedByTheNestedChange) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& box = Box(window, kLimitedItem);
    box.setFocus();
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(TextOf(window, kLimitedItem), "");
    QTest::keyClicks(&box, "ok");
    EXPECT_EQ(TextOf(window, kLimitedItem), "ok");
  });
  // One message only: clearing the box is a change as well, but it must not bring the message up
  // again. The letters typed afterwards add no line either.
  EXPECT_THAT(log_.Lines(), ElementsAre("focus 9101", "message 'A letter first' 64 0", "focus 9102",
                                        "closed -2"));
}

}  // namespace
