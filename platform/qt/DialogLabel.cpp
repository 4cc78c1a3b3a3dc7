#include "DialogLabel.h"

#include <QPainter>

#include "DialogUnits.h"

namespace gesnpx {
inline namespace v1 {

DialogLabel::DialogLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(alignment);
}

void DialogLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QFontMetrics metrics(font());
  const int height = metrics.lineSpacing();
  int top = 0;
  for (const QString& line : WrappedLines(font(), text(), width())) {
    painter.drawText(QRect(0, top, width(), height),
                     static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                         Qt::TextSingleLine,
                     line);
    top += height;
  }
}

}  // namespace v1
}  // namespace gesnpx
