// Keys and clicks that only real widgets have, pressed with QTest on the Qt dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "qt/EventLog.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;
using testing::Contains;
using testing::ElementsAre;

constexpr std::size_t kLimitedItem = 1;
constexpr std::size_t kFreeItem = 2;

class QtKeysTest : public testing::Test {
 protected:
  QLineEdit& Box(HWND window, std::size_t item) {
    return *qobject_cast<QLineEdit*>(&backend_.ItemWidget(window, item));
  }

  Registration registration_;
  QtBackend backend_;
  TestDialog dialog_;
  EventLog log_;
  ScopedEventLog installed_{log_};
};

TEST_F(QtKeysTest, TheNinthCharacterTypedIsRefused) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QLineEdit& box = Box(window, kLimitedItem);
    box.setFocus();
    QTest::keyClicks(&box, "abcdefghi");
    EXPECT_EQ(box.text(), "abcdefgh");
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, "XY");
    EXPECT_EQ(box.text(), "abcdefgX");
  });
}

TEST_F(QtKeysTest, APasteIsCutToWhatFits) {
  struct Case {
    const char* typed;
    const char* pasted;
    const char* expected;
  };
  for (const Case& step :
       {Case{"abc", "defghijk", "abcdefgh"}, Case{"abcdefgh", "xyz", "abcdefgh"}}) {
    TestDialog dialog;
    RunDriven(backend_, dialog, [&](HWND window) {
      QLineEdit& box = Box(window, kLimitedItem);
      box.setFocus();
      QTest::keyClicks(&box, step.typed);
      QGuiApplication::clipboard()->setText(step.pasted);
      QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(box.text(), step.expected) << step.typed << " + " << step.pasted;
    });
  }
}

TEST_F(QtKeysTest, EnterPressesTheDefaultButtonWhenTheFocusIsInABox) {
  const INT_PTR result = RunDriven(backend_, dialog_, [&](HWND window) {
    QLineEdit& box = Box(window, kFreeItem);
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClicks(&box, "saved");
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog_.free.View(), "saved");
}

TEST_F(QtKeysTest, EnterPressesTheButtonThatHasTheFocus) {
  const INT_PTR result = RunDriven(backend_, dialog_, [&](HWND window) {
    QWidget& other = backend_.ItemWidget(window, 5);
    QTest::mouseClick(&other, Qt::LeftButton);
    ASSERT_EQ(backend_.DialogWidget(window).focusWidget(), &other);
    QTest::keyClick(&other, Qt::Key_Return);
    EXPECT_TRUE(backend_.IsOpen(window));
  });
  EXPECT_EQ(result, -2) << "the dialog stayed open";
  EXPECT_THAT(log_.Lines(), ElementsAre("focus 9101", "message 'Other was pressed' 48 0",
                                        "message 'Other was pressed' 48 0", "closed -2"))
      << "once for the click, once for Enter";
}

TEST_F(QtKeysTest, EscapeAndTheCloseButtonCancel) {
  using Way = std::function<void(QWidget&)>;
  const std::vector<Way> ways{
      [](QWidget& shown) { QTest::keyClick(shown.focusWidget(), Qt::Key_Escape); },
      [](QWidget& shown) { shown.windowHandle()->close(); },
  };
  for (const Way& way : ways) {
    TestDialog dialog;
    EXPECT_EQ(RunDriven(backend_, dialog,
                        [&](HWND window) {
                          QLineEdit& box = Box(window, kFreeItem);
                          box.setFocus();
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
  EXPECT_THAT(log_.Lines(), Contains(std::string("help ") + kHelpFile + " 1 66"));
}

TEST_F(QtKeysTest, ADigitTypedFirstIsClearedByTheNestedChange) {
  RunDriven(backend_, dialog_, [&](HWND window) {
    QLineEdit& box = Box(window, kLimitedItem);
    box.setFocus();
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(box.text(), "");
    QTest::keyClicks(&box, "ok");
    EXPECT_EQ(box.text(), "ok");
  });
  EXPECT_THAT(log_.Lines(), ElementsAre("focus 9101", "message 'A letter first' 64 0", "focus 9102",
                                        "closed -2"));
}

}  // namespace
