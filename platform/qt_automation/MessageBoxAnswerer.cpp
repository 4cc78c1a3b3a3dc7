/*
 * An event filter on the whole application notices each message box being shown and queues Answer,
 * which waits for exposure, records the box and clicks OK.
 */
#include "gesnpx/platform/qt_automation/MessageBoxAnswerer.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace gesnpx {
inline namespace v1 {

MessageBoxAnswerer::MessageBoxAnswerer() {
  qApp->installEventFilter(this);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  qApp->removeEventFilter(this);
}

bool MessageBoxAnswerer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      // The box's own modal loop runs the answer, once it has started.
      QMetaObject::invokeMethod(
          this,
          [this, shown = QPointer<QMessageBox>(box)] {
            // The box may be destroyed before the queued call runs; the QPointer is null by then.
            if (shown) {
              Answer(*shown);
            }
          },
          Qt::QueuedConnection);
    }
  }
  // The base class returns false, so the event still reaches the box.
  return QObject::eventFilter(watched, event);
}

void MessageBoxAnswerer::Answer(QMessageBox& box) {
  if (!QTest::qWaitForWindowExposed(&box)) {
    return;
  }
  const QWidget* parent = box.parentWidget();
  const bool onlyOk = box.buttons().size() == 1 && box.button(QMessageBox::Ok) != nullptr;
  // Recorded before the click, since the click closes the box and lets its owner continue.
  boxes_.push_back({box.text().toLatin1().toStdString(), box.icon(), onlyOk,
                    parent != nullptr && box.isModal()});
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
    QTest::mouseClick(ok, Qt::LeftButton);
  }
}

}  // namespace v1
}  // namespace gesnpx
