#pragma once

#include <QPainter>
#include <QPen>
#include <QPushButton>

namespace gesnpx {
inline namespace v1 {

// A widget of Qt's that shows the keyboard focus as the original platform's buttons and
// drop-down lists show it: a dotted rectangle inside its edges, in the colour of the button's
// text, so that it stands out from the button under any palette (the style's own mark may be
// faint, or drawn only once the keyboard has moved the focus).
template <typename Widget>
class FocusShown : public Widget {
 public:
  using Widget::Widget;

 protected:
  void paintEvent(QPaintEvent* event) override {
    Widget::paintEvent(event);
    if (!this->hasFocus()) {
      return;
    }
    QPainter painter(this);
    QPen dotted(this->palette().color(QPalette::ButtonText), 0);
    dotted.setDashPattern({1, 1});
    painter.setPen(dotted);
    painter.drawRect(this->rect().adjusted(kInset, kInset, -kInset - 1, -kInset - 1));
  }

 private:
  static constexpr int kInset = 3;
};

using DialogButton = FocusShown<QPushButton>;

}  // namespace v1
}  // namespace gesnpx
