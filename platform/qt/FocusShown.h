#pragma once

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>

namespace gesnpx {
inline namespace v1 {

// A widget of Qt's that shows the keyboard focus with the style's focus rectangle, inside its
// edges, whatever the style draws for it by itself: the original platform's buttons and
// drop-down lists show a dotted rectangle where the focus is.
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
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Shown from the start, not only once the keyboard has moved the focus.
    option.state |= QStyle::State_KeyboardFocusChange;
    option.rect = this->rect().adjusted(3, 3, -3, -3);
    option.backgroundColor = this->palette().color(QPalette::Button);
    this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
};

using DialogButton = FocusShown<QPushButton>;

}  // namespace v1
}  // namespace gesnpx
