#include "DialogFrame.h"

#include <QPainter>

namespace gesnpx {
inline namespace v1 {

void DialogFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
  // Etched: a dark line with a light one just inside and below it.
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.adjusted(1, 1, 0, 0));
  if (title().isEmpty()) {
    return;
  }
  const QRect titleArea(kTitleIndent, 0, metrics.horizontalAdvance(title()) + 2 * kTitlePadding,
                        metrics.height());
  painter.fillRect(titleArea, palette().color(backgroundRole()));
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(titleArea, Qt::AlignCenter, title());
}

}  // namespace v1
}  // namespace gesnpx
