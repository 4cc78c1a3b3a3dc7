// The Qt dialog as the screen shows it, under the desktop's light palette and under a dark one:
// the edges of the edit boxes and the focus mark stand out from what they stand on, at the
// contrast a control's edge needs (WCAG's 3 to 1), an edit box's text keeps a margin
// inside its border, and only the box with the focus shows its selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "qt/OnDialog.h"
#include "qt/TestDialog.h"

namespace {

using namespace test_dialog;

constexpr std::size_t kListItem = 0;
constexpr std::size_t kOtherItem = 5;  // a push button
constexpr std::array kEditItems{1u, 2u, 3u};

// The contrast ratio of WCAG 2 between two colours: 1 for the same, 21 for black and white.
double Contrast(QRgb first, QRgb second) {
  const auto luminance = [](QRgb colour) {
    const auto linear = [](int channel) {
      const double value = channel / 255.0;
      return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
  };
  const double one = luminance(first);
  const double other = luminance(second);
  return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// A dark palette as a desktop's dark theme gives it.
QPalette Dark() {
  QPalette dark(QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  return dark;
}

struct PaletteCase {
  const char* name;
  QPalette (*palette)();
};

const PaletteCase kPalettes[] = {
    {"light", [] { return QApplication::palette(); }},
    {"dark", Dark},
};

// The application's palette for the life of the object.
class ScopedPalette {
 public:
  explicit ScopedPalette(const QPalette& palette) : before_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~ScopedPalette() { QApplication::setPalette(before_); }
  ScopedPalette(const ScopedPalette&) = delete;
  ScopedPalette& operator=(const ScopedPalette&) = delete;

 private:
  QPalette before_;
};

class QtLookTest : public testing::Test {
 protected:
  Registration registration_;
  QtBackend backend_;
};

TEST_F(QtLookTest, AnEditBoxsBorderStandsOutFromTheWindowAndTheBox) {
  for (const PaletteCase& run : kPalettes) {
    const ScopedPalette palette(run.palette());
    TestDialog dialog;
    RunDriven(backend_, dialog, [&](HWND window) {
      QWidget& shown = backend_.DialogWidget(window);
      const QImage picture = shown.grab().toImage();
      for (const std::size_t item : kEditItems) {
        const QRect box = OnDialog(backend_.ItemWidget(window, item));
        const int y = box.center().y();
        const QRgb border = picture.pixel(box.left(), y);
        EXPECT_GE(Contrast(border, picture.pixel(box.left() - 2, y)), 3.0)
            << run.name << ": against the window, item " << item;
        EXPECT_GE(Contrast(border, picture.pixel(box.left() + 2, y)), 3.0)
            << run.name << ": against the box, item " << item;
      }
    });
  }
}

TEST_F(QtLookTest, TheFocusMarkStandsOutFromTheControl) {
  for (const PaletteCase& run : kPalettes) {
    const ScopedPalette palette(run.palette());
    TestDialog dialog;
    RunDriven(backend_, dialog, [&](HWND window) {
      for (const std::size_t item : {kListItem, kOtherItem}) {
        QWidget& control = backend_.ItemWidget(window, item);
        control.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control.hasFocus());
        const QImage focused = control.grab().toImage();
        backend_.ItemWidget(window, kEditItems[0]).setFocus(Qt::TabFocusReason);
        const QImage unfocused = control.grab().toImage();
        // The mark: the pixels that the focus changes so that they stand out.
        int marked = 0;
        for (int y = 0; y < focused.height(); ++y) {
          for (int x = 0; x < focused.width(); ++x) {
            marked += Contrast(focused.pixel(x, y), unfocused.pixel(x, y)) >= 3.0 ? 1 : 0;
          }
        }
        // At least a pixel in four all round.
        EXPECT_GE(marked, (focused.width() + focused.height()) / 2)
            << run.name << ": item " << item;
      }
    });
  }
}

TEST_F(QtLookTest, AnEditBoxsTextStandsTwoDialogUnitsInsideItsBorder) {
  TestDialog dialog;
  RunDriven(backend_, dialog, [&](HWND window) {
    QWidget& shown = backend_.DialogWidget(window);
    const double unit = shown.width() / static_cast<double>(Template().width);
    for (const std::size_t item : kEditItems) {
      backend_.Control(window, Template().items[item].id)->SetText("50");
      QWidget& box = backend_.ItemWidget(window, item);
      const QImage picture = box.grab().toImage();
      const QRgb ground = box.palette().color(QPalette::Base).rgb();
      // Each column from the left inside the border: blank while the box's ground fills it
      // between the top and bottom edges.
      const auto blank = [&](int x) {
        for (int y = 2; y < picture.height() - 2; ++y) {
          if (picture.pixel(x, y) != ground) {
            return false;
          }
        }
        return true;
      };
      int x = 0;
      while (x < picture.width() && !blank(x)) {
        ++x;  // the border
      }
      const int first = x;
      while (x < picture.width() && blank(x)) {
        ++x;
      }
      EXPECT_GE(x - first, std::round(2 * unit)) << "item " << item;
    }
  });
}

// How many pixels of a widget's picture are in the selection's colour.
int SelectionPixels(QWidget& widget) {
  const QImage picture = widget.grab().toImage();
  const QRgb selection = widget.palette().color(QPalette::Highlight).rgb();
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      count += picture.pixel(x, y) == selection ? 1 : 0;
    }
  }
  return count;
}

TEST_F(QtLookTest, OnlyTheBoxWithTheFocusShowsItsSelection) {
  TestDialog dialog;
  RunDriven(backend_, dialog, [&](HWND window) {
    QWidget& box = backend_.ItemWidget(window, kEditItems[1]);
    const ControlView& model = *backend_.Control(window, Template().items[kEditItems[1]].id);
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClicks(&box, "abcd");
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_GT(SelectionPixels(box), 0);

    QTest::keyClick(&box, Qt::Key_Tab);
    ASSERT_FALSE(box.hasFocus());
    EXPECT_EQ(SelectionPixels(box), 0) << "without the focus";
    EXPECT_EQ(model.Selection(), std::make_pair(2, 4)) << "the window model keeps it";

    backend_.SetFocus(window, model.Item().id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
    EXPECT_GT(SelectionPixels(box), 0) << "with the focus again";
    QTest::keyClicks(&box, "X");
    EXPECT_EQ(model.Text(), "abX") << "what is typed replaces the selection kept";
  });
}

}  // namespace
