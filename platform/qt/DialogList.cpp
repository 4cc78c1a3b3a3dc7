#include "DialogList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <algorithm>

#include "AccessibleList.h"

namespace gesnpx {
inline namespace v1 {

DialogList::DialogList(QWidget* parent) : FocusShown<QComboBox>(parent) {
  InstallAccessibleList();
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, &DialogList::ShowEntry);
}

void DialogList::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // Qt searches a closed list through its hidden list of entries, whose current entry a
  // screen reader then hears as focused although nothing shows it.
  if (!view()->isVisible() && !typed.isEmpty() && typed.front().isPrint()) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
      event->ignore();  // a command or a mnemonic, for the dialog
    } else {
      Search(typed);
    }
    return;
  }
  FocusShown<QComboBox>::keyPressEvent(event);
}

void DialogList::Search(const QString& typed) {
  // Keys typed in quick succession search for the text they make together, from the current
  // entry on; a new first key or one key again moves on to the next entry.
  const bool more =
      lastTyped_.isValid() && !lastTyped_.hasExpired(QApplication::keyboardInputInterval());
  lastTyped_.start();
  searched_ = more ? searched_ + typed : typed;
  const bool repeated =
      searched_.size() > 1 && searched_.count(searched_.front()) == searched_.size();
  const QString wanted = repeated ? searched_.left(1) : searched_;
  const int start = currentIndex() + (wanted.size() == 1 ? 1 : 0);
  for (int step = 0; step < count(); ++step) {
    const int index = (std::max(start, 0) + step) % count();
    if (itemText(index).startsWith(wanted, Qt::CaseInsensitive)) {
      setCurrentIndex(index);
      return;
    }
  }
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
