// The settings dialog of the built driver as the Qt backend draws it from the driver's
// template: every text fits its rectangle in the lines it was made for, broken at spaces as
// the original platform breaks a static text, and a frame's top line runs through its title.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/qt/QtBackend.h"
#include "qt/LabelLines.h"
#include "qt/NoEvents.h"
#include "qt/OnDialog.h"
#include "support/LoadedDriver.h"

namespace {

using testing::ElementsAre;

// Has the Qt backend build real widgets from the driver's own dialog template and measures them
// against the items of that template. The fixture makes a fresh window for each test and destroys
// it afterwards; a test reaches a widget by the index of its item, either a fixed number or one
// looked up by kind and text. Some tests ask Qt's accessibility interface for what a screen reader
// would get, others compare font metrics with widget sizes, and the last reads the pixels of a
// grabbed picture.
constexpr const char* kEditedFile = "/home/op/line 4.atr";

class SettingsLayoutTest : public DriverTest {
 protected:
  // A null template ends SetUp at the assertion, before it is dereferenced. GoogleTest then skips
  // the test body but still calls TearDown, with window_ still null.
  void SetUp() override {
    DriverTest::SetUp();
    dialog_ = AfxFindResource<DialogTemplate>(gesnpx::kSettingsTemplateId);
    ASSERT_NE(dialog_, nullptr);
    backend_.SetDescription(kEditedFile);
    window_ = backend_.CreateDialogWindow(*dialog_, events_);
  }
  void TearDown() override {
    backend_.DestroyDialogWindow(window_);
    DriverTest::TearDown();
  }

  QWidget& Widget(std::size_t index) const { return backend_.ItemWidget(window_, index); }
  // The first item that matches both kind and text wins. The kind matters because a frame is an
  // item of kind Button too, and an edit box's label is a Static. With no match the test is marked
  // as failed but goes on with item 0, so later messages may speak of the wrong widget.
  std::size_t IndexOf(ControlKind kind, std::string_view text) const {
    for (std::size_t index = 0; index < dialog_->items.size(); ++index) {
      if (dialog_->items[index].kind == kind && dialog_->items[index].text == text) {
        return index;
      }
    }
    ADD_FAILURE() << "no item " << text;
    return 0;
  }

  QtBackend backend_;
  NoEvents events_;
  const DialogTemplate* dialog_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(SettingsLayoutTest, EveryControlHasTheNameAndRoleThatAScreenReaderSpeaks) {
  struct Case {
    std::size_t index;
    QAccessible::Role role;
    const char* name;
  };
  // A list or box is expected to speak the text of its label or frame, so "Baud Rate" comes both
  // from item 0 and from the label itself. The numbered boxes sit at index 5 + n: box 1 is item 6,
  // box 9 is item 14 and box 16 is item 21.
  const Case cases[] = {
      {0, QAccessible::ComboBox, "Baud Rate"},
      {1, QAccessible::ComboBox, "Parity"},
      {2, QAccessible::ComboBox, "Stop Bits"},
      {3, QAccessible::EditableText, "Timeout Time ( 1-255 ) tenths of a second."},
      {4, QAccessible::EditableText, "Poll Time ( 0-255 ) tenths of a second."},
      {5, QAccessible::EditableText, "Default SNP-X ID string"},
      {6, QAccessible::EditableText, "1"},
      {8, QAccessible::EditableText, "3"},
      {14, QAccessible::EditableText, "9"},
      {21, QAccessible::EditableText, "16"},
      {22, QAccessible::Button, "Ok"},
      {23, QAccessible::Button, "Cancel"},
      {24, QAccessible::Button, "Help"},
      {IndexOf(ControlKind::Static, "Baud Rate"), QAccessible::StaticText, "Baud Rate"},
      {IndexOf(ControlKind::Button, "SNP-X ID Strings"), QAccessible::Grouping, "SNP-X ID Strings"},
  };
  for (const Case& expected : cases) {
    // Qt keeps the interface in its own cache and owns it, so the test must not delete it.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&Widget(expected.index));
    ASSERT_NE(spoken, nullptr) << expected.name;
    EXPECT_EQ(spoken->role(), expected.role) << expected.name;
    EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(), expected.name);
  }
}

TEST_F(SettingsLayoutTest, AnEditBoxSpeaksItsTextAsItsValue) {
  // The text goes in through the control with the item's id and is read back from the widget at
  // the item's index, so both must lead to the same box.
  backend_.Control(window_, dialog_->items[8].id)->SetText("PLC3");
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&Widget(8));
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->text(QAccessible::Value), "PLC3");
  EXPECT_TRUE(spoken->state().editable);
  EXPECT_TRUE(spoken->state().focusable);
}

TEST_F(SettingsLayoutTest, TheDialogIsDescribedByTheFileItEdits) {
  QAccessibleInterface* spoken =
      QAccessible::queryAccessibleInterface(&backend_.DialogWidget(window_));
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->role(), QAccessible::Dialog);
  EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(), dialog_->caption);
  EXPECT_EQ(spoken->text(QAccessible::Description).toStdString(), kEditedFile);
}

TEST_F(SettingsLayoutTest, TheTitleIsTheTemplatesCaption) {
  EXPECT_EQ(backend_.DialogWidget(window_).windowTitle().toStdString(), dialog_->caption);
  EXPECT_FALSE(dialog_->caption.empty());
}

TEST_F(SettingsLayoutTest, EveryLabelFitsItsRectangleInTheLinesItWasMadeFor) {
  for (std::size_t index = 0; index < dialog_->items.size(); ++index) {
    const DialogItem& item = dialog_->items[index];
    if (item.kind != ControlKind::Static || item.text.empty()) {
      continue;
    }
    const QWidget& label = Widget(index);
    const QFontMetrics metrics(label.font());
    // Latin-1 turns each byte into one character, and the length is passed along, so the text
    // needs no terminator.
    const QString text = QString::fromLatin1(item.text.data(), qsizetype(item.text.size()));
    const std::vector<QString> lines = LinesAtSpaces(metrics, text, label.width());
    // The division rounds down: a height of 16 or 20 units allows two lines, and one below 8
    // allows none.
    const int madeFor = item.rect.height / 8;  // a line is eight vertical units
    EXPECT_LE(static_cast<int>(lines.size()), madeFor) << item.text;
    // The same count is checked in pixels, as the lines of the font in use may be taller than the
    // template's units allow for.
    EXPECT_LE(static_cast<int>(lines.size()) * metrics.lineSpacing(), label.height()) << item.text;
    // Breaking at spaces cannot shorten a single word that is wider than the label, so the width
    // of each line is checked as well.
    for (const QString& line : lines) {
      EXPECT_LE(metrics.horizontalAdvance(line), label.width())
          << item.text << ": " << line.toStdString();
    }
  }
}

TEST_F(SettingsLayoutTest, TheTimingLabelsBreakAfterTheirRange) {
  for (const auto& [text, first] :
       {std::pair{"Timeout Time ( 1-255 ) tenths of a second.", "Timeout Time ( 1-255 )"},
        std::pair{"Poll Time ( 0-255 ) tenths of a second.", "Poll Time ( 0-255 )"}}) {
    const QWidget& label = Widget(IndexOf(ControlKind::Static, text));
    // ElementsAre also fixes the number of lines: a third line, or a break at another space,
    // fails.
    EXPECT_THAT(LinesAtSpaces(QFontMetrics(label.font()), text, label.width()),
                ElementsAre(QString(first), QString("tenths of a second.")));
  }
}

TEST_F(SettingsLayoutTest, ButtonTextsAndFrameTitlesFitOnOneLine) {
  for (std::size_t index = 0; index < dialog_->items.size(); ++index) {
    const DialogItem& item = dialog_->items[index];
    if (item.kind != ControlKind::Button || item.text.empty()) {
      continue;
    }
    const QWidget& widget = Widget(index);
    const int width = QFontMetrics(widget.font())
                          .horizontalAdvance(QString::fromLatin1(
                              item.text.data(), static_cast<qsizetype>(item.text.size())));
    // Eight pixels of the width must stay free, so a text 60 pixels wide needs a widget of at
    // least 68. Push buttons and frames are both of kind Button and share this rule.
    EXPECT_LE(width + 8, widget.width()) << item.text;
  }
}

TEST_F(SettingsLayoutTest, AFramesTopLineRunsThroughItsTitle) {
  const QWidget& frame = Widget(IndexOf(ControlKind::Button, "Default SNP-X ID string"));
  QWidget& shown = backend_.DialogWidget(window_);
  // The picture is taken from the dialog, not from the frame alone, so it holds whatever is drawn
  // in that area. Its row 0 is the frame's top edge.
  const QImage picture = shown.grab(frame.geometry()).toImage();
  // This pixel has to lie right of the title and above the line, since every later comparison
  // takes its colour as the background.
  const QRgb background = picture.pixel(picture.width() / 2, 1);
  // The top line: the first row that differs from the background at the frame's far right.
  int line = 0;
  // If the column is background all the way down, the loop stops at the picture's height and line
  // is then no valid row.
  while (line < picture.height() && picture.pixel(picture.width() - 4, line) == background) {
    ++line;
  }
  // The title's pixels stand above and below that row.
  const auto inked = [&](int row) {
    for (int x = 0; x < picture.width() / 2; ++x) {
      if (picture.pixel(x, row) != background && row != line && row != line + 1) {
        return true;
      }
    }
    return false;
  };
  bool above = false;
  bool below = false;
  for (int row = 0; row < line; ++row) {
    above = above || inked(row);
  }
  // With the line at row 6, the loop before this one looks at rows 0 to 5 and this one at rows 8
  // to 13. Rows 6 and 7 are left to the line itself.
  for (int row = line + 2; row < line + 8 && row < picture.height(); ++row) {
    below = below || inked(row);
  }
  EXPECT_GT(line, 0);
  EXPECT_TRUE(above) << "title above the line";
  EXPECT_TRUE(below) << "title below the line";

  // The box in the frame stands clear of the line.
  const QWidget& box = *backend_.ControlWidget(window_, dialog_->items[5].id);
  // Both sides are in the dialog's coordinates: with the frame's top at 100 and the line at row 6,
  // the box must begin at 110 or lower.
  EXPECT_GE(OnDialog(box).top() - (frame.geometry().top() + line), 4);
}

}  // namespace
