#pragma once

#include <QLabel>

namespace gesnpx {
inline namespace v1 {

// A label of a dialog: its text broken into lines at spaces as the original platform breaks a
// static text, aligned left or right in its rectangle and cut off at its edges. Its text, role
// and accessible name stay Qt's label's.
class DialogLabel : public QLabel {
 public:
  DialogLabel(const QString& text, Qt::Alignment alignment, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace v1
}  // namespace gesnpx
