#pragma once

#include <QMessageBox>
#include <QPointer>

namespace gesnpx {
inline namespace v1 {

// A message box over a dialog, with an OK button. Its text stands on one line where the screen
// has room for it (Qt's own box breaks lines at 500 pixels), else it breaks at spaces within
// the screen. It opens where Qt opens it, centred on its dialog, unless that covers the
// control it is about: then just below or above that control, so that it stays in view. Like
// its dialog, it takes no state that a window manager offers a fixed window anyway.
class DialogMessageBox : public QMessageBox {
 public:
  DialogMessageBox(Icon icon, const QString& title, const QString& text, QWidget* dialog,
                   const QWidget* subject);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // As wide as the text's longest line takes, up to most.
  void FitWidth(int most);
  // Puts the box's frame at a centre, on the screen and off its subject where it can.
  void Place(QPoint centre, const QMargins& frame, const QRect& screen);

  QPointer<const QWidget> subject_;
};

}  // namespace v1
}  // namespace gesnpx
