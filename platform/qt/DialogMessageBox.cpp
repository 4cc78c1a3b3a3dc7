#include "DialogMessageBox.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <array>

#include "FixedWindowState.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Between a box and the control it keeps in view.
constexpr int kGap = 4;

// The frame that the window manager puts around a window, as it put one around the dialog:
// the box has none yet while it sizes itself. Qt learns a frame's size in its own time; until
// then a title bar of the style's height is taken to stand above the box.
QMargins FrameOf(const QWidget* dialog, const QStyle& style) {
  if (!dialog) {
    return {};
  }
  const QRect frame = dialog->window()->frameGeometry();
  const QRect inside = dialog->window()->geometry();
  if (frame == inside) {
    return {0, style.pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
  }
  return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
          frame.bottom() - inside.bottom()};
}

// A rectangle moved as little as it takes into another, its top left first where it is larger.
QRect MovedInto(QRect rect, const QRect& room) {
  rect.moveLeft(std::max(room.left(), std::min(rect.left(), room.right() + 1 - rect.width())));
  rect.moveTop(std::max(room.top(), std::min(rect.top(), room.bottom() + 1 - rect.height())));
  return rect;
}

}  // namespace

DialogMessageBox::DialogMessageBox(Icon icon, const QString& title, const QString& text,
                                   QWidget* dialog, const QWidget* subject)
    : QMessageBox(icon, title, text, QMessageBox::Ok, dialog), subject_(subject) {
  setTextFormat(Qt::PlainText);
}

void DialogMessageBox::showEvent(QShowEvent* event) {
  // Qt's box sizes itself here, centred on its dialog, before it is on screen.
  QMessageBox::showEvent(event);
  const QPoint centre = frameGeometry().center();
  const QMargins frame = FrameOf(parentWidget(), *style());
  const QRect screen = this->screen()->availableGeometry();
  FitWidth(screen.width() - frame.left() - frame.right());
  Place(centre, frame, screen);
}

void DialogMessageBox::changeEvent(QEvent* event) {
  QMessageBox::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isVisible()) {
    UndoOtherWindowStates(*this);
  }
}

void DialogMessageBox::FitWidth(int most) {
  const auto labels = findChildren<QLabel*>();
  const auto shown =
      std::ranges::find_if(labels, [this](const QLabel* label) { return label->text() == text(); });
  if (shown == labels.end()) {
    return;
  }
  const QLabel& label = **shown;
  int longest = 0;
  for (const QString& line : text().split(u'\n')) {
    longest = std::max(longest, label.fontMetrics().horizontalAdvance(line));
  }
  const int missing = std::max(0, longest + 2 * label.margin() - label.contentsRect().width());
  const int width = std::min(this->width() + missing, most);
  if (width == this->width()) {
    return;
  }
  setFixedSize(width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                    : layout()->totalMinimumSize().height());
}

void DialogMessageBox::Place(QPoint centre, const QMargins& frame, const QRect& screen) {
  QRect centred({}, size().grownBy(frame));
  centred.moveCenter(centre);
  centred = MovedInto(centred, screen);
  std::array<QRect, 3> places{centred, centred, centred};
  if (subject_ && subject_->isVisible()) {
    const QRect subject =
        QRect(subject_->mapToGlobal(QPoint()), subject_->size()).adjusted(-kGap, -kGap, kGap, kGap);
    // Centred, else just below the control, else just above it: the first that is on screen.
    places[1].moveTop(subject.bottom() + 1);
    places[2].moveBottom(subject.top() - 1);
    const auto clear = std::ranges::find_if(places, [&](const QRect& place) {
      return screen.contains(place) && !place.intersects(subject);
    });
    if (clear != places.end()) {
      centred = *clear;
    }
  }
  // Where the window goes inside its frame: Qt cannot place the frame of a window that the
  // window manager has not framed yet.
  setGeometry({centred.topLeft() + QPoint(frame.left(), frame.top()), size()});
}

}  // namespace v1
}  // namespace gesnpx
