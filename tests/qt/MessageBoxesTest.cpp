// Where the Qt message boxes open and how their text lies in them, as the screen shows them:
// a box about a field leaves the field in view, and a text stands on one line where the screen
// has room.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gesnpx/platform/qt/QtPresenters.h"
#include "gesnpx/platform/qt_automation/MessageBoxAnswerer.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;

// Each message box as it was last drawn before it closed.
class DrawnBoxes : public QObject {
 public:
  struct Drawn {
    QRect frame;    // on screen, the window manager's frame included
    QRect screen;   // the screen's room for windows
    int lineWidth;  // of the text's longest line
    int textWidth;  // of the label it stands in
  };

  // A filter on the application sees the events of all its widgets in this thread, so boxes are
  // caught although the presenters create them out of the test's reach.
  DrawnBoxes() { qApp->installEventFilter(this); }
  ~DrawnBoxes() override { qApp->removeEventFilter(this); }
  DrawnBoxes(const DrawnBoxes&) = delete;
  DrawnBoxes& operator=(const DrawnBoxes&) = delete;

  const std::vector<Drawn>& Boxes() const noexcept { return boxes_; }

 protected:
  // Show starts a new empty entry and each Paint overwrites the newest one, so what remains is the
  // box as last drawn. A box shown but not painted keeps a null frame and zero widths. The base
  // class's answer lets the event go on to the box.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
      boxes_.emplace_back();
    } else if (box && event->type() == QEvent::Paint && !boxes_.empty()) {
      boxes_.back() = Read(*box);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // QMessageBox gives no access to its text label, so the label is found as the child whose text
  // equals the box's. If none matches, both widths stay 0.
  static Drawn Read(const QMessageBox& box) {
    Drawn drawn{box.frameGeometry(), box.screen()->availableGeometry(), 0, 0};
    for (const QLabel* label : box.findChildren<QLabel*>()) {
      if (label->text() != box.text()) {
        continue;
      }
      drawn.textWidth = label->contentsRect().width();
      // Only the text's own line breaks count here, so lineWidth is the room the longest line
      // needs unwrapped. A value above textWidth means the label had to wrap it.
      for (const QString& line : box.text().split(u'\n')) {
        drawn.lineWidth = std::max(drawn.lineWidth, label->fontMetrics().horizontalAdvance(line));
      }
    }
    return drawn;
  }

  std::vector<Drawn> boxes_;
};

QRect OnScreen(const QWidget& widget) {
  return {widget.mapToGlobal(QPoint()), widget.size()};
}

class MessageBoxesTest : public testing::Test {
 protected:
  // Runs the test dialog, drives it, and answers each box with OK.
  std::vector<DrawnBoxes::Drawn> WhileOpen(const std::function<void(HWND)>& drive) {
    // Answerer and filter stand before the dialog runs, since a modal box holds up the drive until
    // it is answered. The boxes are returned as a copy because the filter ends with this function.
    const MessageBoxAnswerer answerer;
    const DrawnBoxes drawn;
    TestDialog dialog;
    RunDriven(backend_, dialog, drive);
    return drawn.Boxes();
  }

  Registration registration_;
  QtBackend backend_;
  QtMessagePresenter messages_;
  QtHelpPresenter help_;
  // Members are built in order and destroyed in reverse, so each presenter must be declared before
  // the scope that installs it and outlives that scope.
  ScopedMessagePresenter installedMessages_{messages_};
  ScopedHelpPresenter installedHelp_{help_};
};

TEST_F(MessageBoxesTest, ABoxAboutAFieldLeavesTheFieldInView) {
  struct Case {
    const char* name;
    UINT field;
    std::function<void(QtBackend&, HWND)> act;
  };
  const Case cases[] = {
      {"a number out of range after OK", kNumber,
       [](QtBackend& backend, HWND window) {
         QWidget& box = *backend.ControlWidget(window, kNumber);
         box.setFocus();
         // Selecting everything first makes 500 replace the number already in the box instead of
         // being added to it.
         QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(&box, "500");
         QTest::mouseClick(backend.ControlWidget(window, kOk), Qt::LeftButton);
       }},
      {"a digit typed first", kLimited,
       [](QtBackend& backend, HWND window) {
         QWidget& box = *backend.ControlWidget(window, kLimited);
         box.setFocus();
         QTest::keyClicks(&box, "7");
       }},
  };
  for (const Case& run : cases) {
    QRect field;
    const auto boxes = WhileOpen([&](HWND window) {
      // The field's place is taken before the action, while its widget exists; by the time the
      // boxes are compared, the dialog has been run to its end.
      field = OnScreen(*backend_.ControlWidget(window, run.field));
      run.act(backend_, window);
    });
    // The assertion must come first, as boxes[0] on an empty list would be undefined.
    ASSERT_EQ(boxes.size(), 1u) << run.name;
    EXPECT_FALSE(boxes[0].frame.intersects(field)) << run.name;
    EXPECT_TRUE(boxes[0].screen.contains(boxes[0].frame)) << run.name;
  }
}

TEST_F(MessageBoxesTest, ABoxAboutNoFieldOpensCentredOnItsDialog) {
  QPoint centre;
  const auto boxes = WhileOpen([&](HWND window) {
    centre = backend_.DialogWidget(window).frameGeometry().center();
    QTest::mouseClick(backend_.ControlWidget(window, kOther), Qt::LeftButton);
  });
  ASSERT_EQ(boxes.size(), 1u);
  // Centres are whole pixels, so a small rounding difference is allowed: an offset of (1, 1) adds
  // up to 2 and passes, (2, 1) adds up to 3 and fails.
  EXPECT_LE((boxes[0].frame.center() - centre).manhattanLength(), 2);
}

TEST_F(MessageBoxesTest, ATextStandsOnOneLineWhereTheScreenHasRoom) {
  const std::string missing = "/home/operator/panel projects/line 4 packaging/Tavin.hlp";
  // The path is 6 + 400 + 10 = 416 characters, and the test relies on the screen being narrower
  // than that.
  const std::string tooLong = "/home/" + std::string(400, 'x') + "/Tavin.hlp";
  const auto boxes = WhileOpen([&](HWND) {
    help_.Open(missing, HELP_CONTEXT, 0x30000);
    help_.Open(tooLong, HELP_CONTEXT, 0x30000);
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_LE(boxes[0].lineWidth, boxes[0].textWidth) << "on one line";
  EXPECT_GT(boxes[1].lineWidth, boxes[1].textWidth) << "broken, as the screen is too narrow";
  for (const DrawnBoxes::Drawn& box : boxes) {
    EXPECT_TRUE(box.screen.contains(box.frame));
  }
}

}  // namespace
