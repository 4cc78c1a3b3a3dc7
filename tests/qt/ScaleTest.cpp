// The settings dialog at the device pixel ratio that QT_SCALE_FACTOR gives (this program runs
// once per ratio): the template's proportions kept, every control inside the window, no two of
// them overlapping, every label's text in its lines and clear of the controls beside it, every
// edit box's border whole on its four sides, and the picture at the device's size.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/qt/QtBackend.h"
#include "qt/LabelLines.h"
#include "qt/NoEvents.h"
#include "qt/OnDialog.h"
#include "support/LoadedDriver.h"

namespace {

double ExpectedRatio() {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  return factor ? std::stod(factor) : 1.0;
}

// The columns, in the window's units, between which a picture of the window has anything but
// its background within the rows and columns of an area; none for a blank area.
std::optional<std::pair<double, double>> InkBetween(const QImage& picture, const QRect& area,
                                                    QRgb background) {
  const double ratio = picture.devicePixelRatio();
  // Only the device's pixels wholly inside the area.
  const QRect pixels(
      QPoint(int(std::ceil(area.left() * ratio)), int(std::ceil(area.top() * ratio))),
      QPoint(int(std::floor((area.right() + 1) * ratio)) - 1,
             int(std::floor((area.bottom() + 1) * ratio)) - 1));
  std::optional<std::pair<double, double>> ink;
  for (int x = pixels.left(); x <= pixels.right(); ++x) {
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      if (picture.pixel(x, y) != background) {
        ink = std::pair{ink ? ink->first : x / ratio, (x + 1) / ratio};
        break;
      }
    }
  }
  return ink;
}

class ScaleTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    dialog_ = AfxFindResource<DialogTemplate>(gesnpx::kSettingsTemplateId);
    ASSERT_NE(dialog_, nullptr);
    window_ = backend_.CreateDialogWindow(*dialog_, events_);
    backend_.DialogWidget(window_).show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backend_.DialogWidget(window_)));
  }
  void TearDown() override {
    backend_.DestroyDialogWindow(window_);
    DriverTest::TearDown();
  }

  QtBackend backend_;
  NoEvents events_;
  const DialogTemplate* dialog_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(ScaleTest, TheWindowIsDrawnAtTheDevicesRatio) {
  QWidget& shown = backend_.DialogWidget(window_);
  EXPECT_DOUBLE_EQ(shown.devicePixelRatioF(), ExpectedRatio());
  const QImage picture = shown.grab().toImage();
  EXPECT_NEAR(picture.width(), shown.width() * ExpectedRatio(), 1.0);
  EXPECT_NEAR(picture.height(), shown.height() * ExpectedRatio(), 1.0);
  // At its full size, on a screen with room for it: 6 by 13 pixels of base units at 96 dots
  // per inch.
  EXPECT_EQ(shown.width(), (dialog_->width * 6 + 2) / 4);
}

TEST_F(ScaleTest, TheTemplatesProportionsHold) {
  const QWidget& shown = backend_.DialogWidget(window_);
  // In the window's own units, every ratio of the template: width to height of the window and
  // of each item, within the rounding of a pixel.
  const double perUnitX = shown.width() / static_cast<double>(dialog_->width);
  const double perUnitY = shown.height() / static_cast<double>(dialog_->height);
  for (std::size_t index = 0; index < dialog_->items.size(); ++index) {
    const DialogItem& item = dialog_->items[index];
    const QRect at = OnDialog(backend_.ItemWidget(window_, index));
    EXPECT_NEAR(at.x(), item.rect.x * perUnitX, 1.5) << "item " << index;
    EXPECT_NEAR(at.y(), item.rect.y * perUnitY, 1.5) << "item " << index;
    EXPECT_NEAR(at.width(), item.rect.width * perUnitX, 1.5) << "item " << index;
    if (item.kind != ControlKind::ComboBox) {  // a closed list is one line high
      EXPECT_NEAR(at.height(), item.rect.height * perUnitY, 1.5) << "item " << index;
    }
  }
}

TEST_F(ScaleTest, NothingIsClippedOrOverlaps) {
  const QWidget& shown = backend_.DialogWidget(window_);
  for (std::size_t index = 0; index < dialog_->items.size(); ++index) {
    const DialogItem& item = dialog_->items[index];
    const QWidget& widget = backend_.ItemWidget(window_, index);
    EXPECT_TRUE(shown.rect().contains(OnDialog(widget))) << "item " << index;
    if (item.kind == ControlKind::Static && !item.text.empty()) {
      const QFontMetrics metrics(widget.font(), &widget);
      const std::vector<QString> lines = LinesAtSpaces(
          metrics, QString::fromLatin1(item.text.data(), static_cast<qsizetype>(item.text.size())),
          widget.width());
      EXPECT_LE(static_cast<int>(lines.size()), std::max(1, item.rect.height / 8)) << item.text;
      for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), widget.width()) << item.text;
      }
    }
    // Frames hold other items; every other pair stands apart.
    if (item.IsGroupBox() || !item.Is(WS_VISIBLE)) {
      continue;
    }
    for (std::size_t other = index + 1; other < dialog_->items.size(); ++other) {
      const DialogItem& second = dialog_->items[other];
      if (second.IsGroupBox() || !second.Is(WS_VISIBLE)) {
        continue;
      }
      // Items that meet in the template may share the pixel that each rounds to.
      const QRect shared =
          OnDialog(widget).intersected(OnDialog(backend_.ItemWidget(window_, other)));
      EXPECT_TRUE(shared.isEmpty() || shared.width() <= 1 || shared.height() <= 1)
          << "items " << index << " and " << other;
    }
  }
}

TEST_F(ScaleTest, ALabelsTextStandsClearOfTheControlsBesideIt) {
  QWidget& shown = backend_.DialogWidget(window_);
  const QImage picture = shown.grab().toImage();
  const QRgb background = shown.palette().color(QPalette::Window).rgb();
  // Two dialog units in whole pixels, half a character, as the template's own face leaves
  // beside its labels.
  const double clearance = std::round(2 * shown.width() / static_cast<double>(dialog_->width));
  for (std::size_t index = 0; index < dialog_->items.size(); ++index) {
    const DialogItem& item = dialog_->items[index];
    if (item.kind != ControlKind::Static || !item.Is(WS_VISIBLE) || item.text.empty()) {
      continue;
    }
    const QRect label = OnDialog(backend_.ItemWidget(window_, index));
    for (std::size_t other = 0; other < dialog_->items.size(); ++other) {
      const DialogItem& beside = dialog_->items[other];
      const QRect control = OnDialog(backend_.ItemWidget(window_, other));
      if (other == index || beside.IsGroupBox() || !beside.Is(WS_VISIBLE)) {
        continue;
      }
      // The label's pixels on the rows the control stands on, outside the control itself.
      const bool left = control.center().x() < label.center().x();
      QRect area =
          label.intersected(QRect(label.left(), control.top(), label.width(), control.height()));
      if (left) {
        area.setLeft(std::max(area.left(), control.right() + 1));
      } else {
        area.setRight(std::min(area.right(), control.left() - 1));
      }
      const auto ink = area.isEmpty() ? std::nullopt : InkBetween(picture, area, background);
      if (!ink) {
        continue;
      }
      const double gap = left ? ink->first - (control.right() + 1) : control.left() - ink->second;
      EXPECT_GE(gap, clearance) << item.text << " beside item " << other;
    }
  }
}

// The device's pixels whose centres an area of the window covers, each way: those that Qt
// fills for it (a pixel that an edge halves among them).
struct Pixels {
  int left;
  int top;
  int right;  // the last ones
  int bottom;
};

Pixels Covered(const QRect& area, double ratio) {
  const auto first = [&](int at) { return int(std::floor(at * ratio + 0.5)); };
  return {first(area.left()), first(area.top()), first(area.left() + area.width()) - 1,
          first(area.top() + area.height()) - 1};
}

TEST_F(ScaleTest, AnEditBoxsBorderIsWholeOnItsFourSides) {
  QWidget& shown = backend_.DialogWidget(window_);
  const QImage picture = shown.grab().toImage();
  const double ratio = picture.devicePixelRatio();
  for (std::size_t index = 0; index < dialog_->items.size(); ++index) {
    if (dialog_->items[index].kind != ControlKind::Edit) {
      continue;
    }
    QWidget& box = backend_.ItemWidget(window_, index);
    const Pixels edge = Covered(OnDialog(box), ratio);
    const QRgb border = picture.pixel(edge.left, (edge.top + edge.bottom) / 2);
    const QRgb ground = box.palette().color(QPalette::Base).rgb();
    ASSERT_NE(border, ground) << "item " << index;
    // Each side's outermost line in the border's colour, corners aside, and nothing of the
    // box's ground outside it.
    struct Side {
      const char* name;
      int x0, y0, dx, dy, count;
      int outX, outY;  // from a pixel of the line to the one outside it
    };
    const int across = edge.right - edge.left - 1;
    const int down = edge.bottom - edge.top - 1;
    const Side sides[] = {
        {"left", edge.left, edge.top + 1, 0, 1, down, -1, 0},
        {"right", edge.right, edge.top + 1, 0, 1, down, 1, 0},
        {"top", edge.left + 1, edge.top, 1, 0, across, 0, -1},
        {"bottom", edge.left + 1, edge.bottom, 1, 0, across, 0, 1},
    };
    for (const Side& side : sides) {
      int lined = 0;
      int outsideGround = 0;
      for (int step = 0; step < side.count; ++step) {
        const int x = side.x0 + side.dx * step;
        const int y = side.y0 + side.dy * step;
        lined += picture.pixel(x, y) == border ? 1 : 0;
        outsideGround += picture.pixel(x + side.outX, y + side.outY) == ground ? 1 : 0;
      }
      EXPECT_EQ(lined, side.count) << "item " << index << ", " << side.name;
      EXPECT_EQ(outsideGround, 0) << "item " << index << ", outside the " << side.name;
    }
  }
}

}  // namespace
