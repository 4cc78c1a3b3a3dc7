/*
 * Answers Qt's accessibility queries for a DialogList. InstallAccessibleList registers a factory,
 * which wraps a DialogList in an AccessibleList when Qt asks for its interface. The wrapper keeps
 * no state of its own: name, value, text and popup state are read from the live widget at each
 * call.
 */
#include "AccessibleList.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeySequence>

#include "DialogList.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// A drop-down list as Qt offers one, but named as any control is (its accessible name, which
// the dialog takes from the label) and with its current entry as its value and its text. The
// text is read-only: no caret, no selection.
class AccessibleList : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleList(DialogList& list) : QAccessibleWidget(&list, QAccessible::ComboBox) {}

  // Qt casts the void pointer back to the text interface, so it must point at that base; a bare
  // this would give the address of the other base.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Value:
        return Entry();
      case QAccessible::Accelerator:
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
      default:
        // The name comes from here: QAccessibleWidget answers the widget's accessible name when
        // one is set.
        return QAccessibleWidget::text(kind);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // The same test decides in doAction whether to open or close, so the reported state and the
    // action agree.
    state.expanded = List().view()->isVisible();
    return state;
  }

  // The list of entries that opens below it.
  int childCount() const override { return 1; }
  // Index 0 is the popup's view, and indexOfChild must stay the inverse of this.
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(List().view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == List().view() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  // Translated in QComboBox's context, so Qt's own translations of this sentence apply.
  QString localizedActionDescription(const QString& action) const override {
    return action == showMenuAction() || action == pressAction()
               ? QComboBox::tr("Open the combo box selection popup")
               : QString();
  }
  // Both actions toggle the popup; other names are ignored.
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) {
      return;
    }
    if (List().view()->isVisible()) {
      List().hidePopup();
    } else {
      List().showPopup();
    }
  }
  QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

  // An empty range at 0, in keeping with a selection count of 0.
  void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  // A negative or too large end means the end of the entry. For "Latin", (1, -1) becomes (1, 5)
  // and gives "atin"; (6, 9) has its end cut to 5, before its start, and gives an empty string.
  QString text(int start, int end) const override {
    const QString entry = Entry();
    if (end < 0 || end > entry.size()) {
      end = static_cast<int>(entry.size());
    }
    return start < 0 || start > end ? QString() : entry.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Entry().size()); }
  QRect characterRect(int /*offset*/) const override { return {}; }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  // The whole entry is one run without attributes; the range tells a reader where that run ends.
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  // The cast holds because the constructor takes nothing but a DialogList.
  DialogList& List() const { return static_cast<DialogList&>(*widget()); }
  QString Entry() const { return List().currentText(); }
};

// nullptr for other objects leaves them to Qt's other factories.
QAccessibleInterface* ListInterface(const QString& /*className*/, QObject* object) {
  auto* list = dynamic_cast<DialogList*>(object);
  return list ? new AccessibleList(*list) : nullptr;
}

}  // namespace

void InstallAccessibleList() {
  // The static's initializer runs once, so later calls register nothing; the comma gives the void
  // call a value to store.
  static const bool installed = (QAccessible::installFactory(ListInterface), true);
  static_cast<void>(installed);
}

}  // namespace v1
}  // namespace gesnpx
