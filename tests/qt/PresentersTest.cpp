/*
 * Runs the Qt message and help presenters inside an open test dialog and checks the boxes they put
 * up. The fixture's WhileOpen starts an answerer, opens the dialog, calls the presenter from
 * within it and returns what the answerer recorded of each box. The tests then compare text, icon,
 * button and modality with what was asked for.
 */
#include <gtest/gtest.h>

#include <QTemporaryFile>

#include "gesnpx/platform/qt/QtPresenters.h"
#include "gesnpx/platform/qt_automation/MessageBoxAnswerer.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;

class QtPresentersTest : public testing::Test {
 protected:
  // Presents while the test dialog is open, the boxes answered with OK.
  std::vector<MessageBoxAnswerer::Answered> WhileOpen(const std::function<void()>& present) {
    // The answerer has to exist before anything is presented, since a modal box returns only once
    // it is answered.
    MessageBoxAnswerer answerer;
    TestDialog dialog;
    RunDriven(backend_, dialog, [&](HWND) { present(); });
    return answerer.Boxes();
  }

  Registration registration_;
  QtBackend backend_;
};

TEST_F(QtPresentersTest, MessagesShowTheIconOfTheirStyleAndAnOkButtonModalToTheDialog) {
  struct Case {
    UINT style;
    QMessageBox::Icon icon;
  };
  for (const Case& expected : {Case{MB_ICONEXCLAMATION, QMessageBox::Warning},
                               Case{MB_ICONINFORMATION, QMessageBox::Information}}) {
    QtMessagePresenter presenter;
    // Starts at 0, which differs from IDOK (1), so the last check passes only if Present itself
    // returned IDOK.
    int answer = 0;
    const auto boxes =
        WhileOpen([&] { answer = presenter.Present("Caf\xe9 closed", expected.style, 0); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Caf\xe9 closed");
    EXPECT_EQ(boxes[0].icon, expected.icon);
    EXPECT_TRUE(boxes[0].onlyOk);
    EXPECT_TRUE(boxes[0].modalToDialog);
    EXPECT_EQ(answer, IDOK);
  }
}

TEST_F(QtPresentersTest, HelpNamesTheFileAndContextOrSaysTheFileIsMissing) {
  QTemporaryFile file;
  // The file gets its name and exists on disk only once opened, and is removed when the object
  // goes, so it must live through the whole test.
  ASSERT_TRUE(file.open());
  const std::string present = file.fileName().toStdString();
  QtHelpPresenter presenter;
  const auto boxes = WhileOpen([&] {
    presenter.Open(present, HELP_CONTEXT, 0x30000);
    presenter.Open("/nowhere/Tavin.hlp", HELP_CONTEXT, 0x30000);
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.find(present), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("0x30000"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find("missing"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[1].text.find("/nowhere/Tavin.hlp is missing"), std::string::npos)
      << boxes[1].text;
}

}  // namespace
