/*
 * Draws a label's wrapped text and keeps its accessible name equal to what is visible. Painting
 * and naming both take their lines from WrappedLines with the same font and width, so they break
 * alike. The name depends on text, size and font, and is rebuilt when one of them changes.
 */
#include "DialogLabel.h"

#include <QEvent>
#include <QPainter>

#include "DialogUnits.h"

namespace gesnpx {
inline namespace v1 {

DialogLabel::DialogLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  // Set before NameAsShown, which reads the alignment to choose the side to cut.
  setAlignment(alignment);
  NameAsShown();
}

void DialogLabel::SetText(const QString& text) {
  setText(text);
  NameAsShown();
}

// The lines that fit the height, each cut to the whole characters that fit the width on the
// side it is aligned to.
QStringList DialogLabel::ShownLines() const {
  const QFontMetrics metrics(font());
  const bool right = (alignment() & Qt::AlignRight) != 0;
  QStringList shown;
  int top = 0;
  for (QString line : WrappedLines(font(), text(), width())) {
    // The first line is kept even in a label too low for it. With height and spacing 13 in a label
    // 30 high, lines at 0 and 13 stay; one at 26 would end at 39.
    if (top + metrics.height() > height() && !shown.isEmpty()) {
      break;
    }
    while (!line.isEmpty() && metrics.horizontalAdvance(line) > width()) {
      line = right ? line.mid(1) : line.chopped(1);
    }
    shown.append(line);
    top += metrics.lineSpacing();
  }
  return shown;
}

void DialogLabel::NameAsShown() {
  setAccessibleName(ShownLines().join(u' '));
}

void DialogLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  NameAsShown();
}

void DialogLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    NameAsShown();
  }
}

void DialogLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The group follows the enabled state alone, so an inactive window does not change the text's
  // colour.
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
