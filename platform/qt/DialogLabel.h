#pragma once

#include <QLabel>

namespace gesnpx {
inline namespace v1 {

// A label of a dialog: its text broken into lines at spaces as the original platform breaks a
// static text, aligned left or right in its rectangle and cut off at its edges. Its role stays
// Qt's label's; its accessible name is what shows of its text, as a person reads it.
class DialogLabel : public QLabel {
 public:
  DialogLabel(const QString& text, Qt::Alignment alignment, QWidget* parent);

  QString Text() const { return text(); }
  void SetText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QStringList ShownLines() const;
  void NameAsShown();
};

}  // namespace v1
}  // namespace gesnpx
