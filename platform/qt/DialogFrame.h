#pragma once

#include <QGroupBox>

namespace gesnpx {
inline namespace v1 {

// A group box drawn as the original platform draws it: an etched frame whose top line runs
// through the middle of the title, the title a little in from the left, on the dialog's
// background. Its title, role and accessible name stay Qt's group box's.
class DialogFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  // Where the title stands in the frame, and how far in from the left edge.
  static constexpr int kTitleIndent = 6;
  static constexpr int kTitlePadding = 2;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace v1
}  // namespace gesnpx
