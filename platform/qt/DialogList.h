#pragma once

#include <QComboBox>
#include <QString>

#include "FocusShown.h"

namespace gesnpx {
inline namespace v1 {

// A drop-down list of a dialog. On the accessibility bus it is named by its label, as every
// other control is, and its current entry is its value: the text it shows, the entry selected
// in its list, and a text change heard whenever the entry changes (AccessibleList).
class DialogList : public FocusShown<QComboBox> {
 public:
  explicit DialogList(QWidget* parent);

 private:
  void ShowEntry();

  QString shown_;  // the entry a screen reader last heard of
};

}  // namespace v1
}  // namespace gesnpx
