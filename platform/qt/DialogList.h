#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QString>

#include "FocusShown.h"

namespace gesnpx {
inline namespace v1 {

// A drop-down list of a dialog. On the accessibility bus it is named by its label, as every
// other control is, and its current entry is its value: the text it shows, the entry selected
// in its list, and a text change heard whenever the entry changes (AccessibleList). A key that
// types, pressed on the closed list, picks the next entry that begins with what was typed;
// the focus that a screen reader hears stays on the list until it opens.
class DialogList : public FocusShown<QComboBox> {
 public:
  explicit DialogList(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowEntry();
  // Picks the entry that typing a text on the closed list finds.
  void Search(const QString& typed);

  QString shown_;     // the entry a screen reader last heard of
  QString searched_;  // what was typed on the closed list lately
  QElapsedTimer lastTyped_;
};

}  // namespace v1
}  // namespace gesnpx
