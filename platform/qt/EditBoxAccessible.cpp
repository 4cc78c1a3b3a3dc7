/*
 * Gives Qt's accessibility its view of dialog edit boxes: a factory registered with QAccessible
 * builds an interface for a DialogEditBox and returns null for other objects, which leaves them to
 * Qt's other factories.
 */
#include "EditBoxAccessible.h"

#include <QAccessibleWidget>

#include "DialogEditBox.h"
#include "Latin1.h"

namespace {

class EditBoxAccessible : public QAccessibleWidget {
 public:
  explicit EditBoxAccessible(DialogEditBox& box)
      : QAccessibleWidget(&box, QAccessible::EditableText), box_(box) {}

  QString text(QAccessible::Text kind) const override {
    // Kinds other than the value, such as the name, keep the widget's own answer.
    return kind == QAccessible::Value ? FromLatin1(box_.Text()) : QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
  }

 private:
  DialogEditBox& box_;
};

QAccessibleInterface* EditBoxFactory(const QString& /*key*/, QObject* object) {
  auto* box = dynamic_cast<DialogEditBox*>(object);
  return box ? new EditBoxAccessible(*box) : nullptr;
}

}  // namespace

void InstallEditBoxAccessible() {
  // The initialiser of a function's static runs once, so later calls register nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(EditBoxFactory);
    return true;
  }();
  static_cast<void>(installed);
}
