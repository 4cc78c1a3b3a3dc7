#include "DialogList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>

#include "AccessibleList.h"

namespace gesnpx {
inline namespace v1 {

DialogList::DialogList(QWidget* parent) : FocusShown<QComboBox>(parent) {
  InstallAccessibleList();
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, &DialogList::ShowEntry);
}

void DialogList::ShowEntry() {
  // Qt's list marks the current entry only while it is open; a screen reader reads the value
  // of a closed one from its list as well.
  QItemSelectionModel& selection = *view()->selectionModel();
  if (currentIndex() < 0) {
    selection.clearSelection();
  } else {
    selection.select(model()->index(currentIndex(), modelColumn()),
                     QItemSelectionModel::ClearAndSelect);
  }
  const QString entry = currentText();
  if (QAccessible::isActive() && entry != shown_) {
    QAccessibleTextUpdateEvent changed(this, 0, shown_, entry);
    QAccessible::updateAccessibility(&changed);
  }
  shown_ = entry;
}

}  // namespace v1
}  // namespace gesnpx
