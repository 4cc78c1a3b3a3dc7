/*
 * Works out which text names a dialog item from the template's rectangles, texts and styles. An
 * edit box or list looks first for a label on its line, then for the smallest titled frame around
 * it; other kinds use their own text. Nothing is kept between calls, so each lookup scans the
 * items again, and callers must pass positions that exist in the template, as none is checked.
 */
#include "AccessibleNames.h"

#include <algorithm>
#include <limits>

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr int kLineHeight = 8;  // vertical dialog units of one line of text

bool Contains(const DialogRect& outer, const DialogRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The control's first line: a list's rectangle holds its opened list below.
bool SharesALine(const DialogRect& label, const DialogRect& control) {
  const int top = control.y;
  // A list at y 40 that is 60 high counts from 40 up to 56 only, so a label at y 58, beside its
  // opened part, does not match.
  const int bottom = control.y + std::min<int>(control.height, 2 * kLineHeight);
  return label.y < bottom && label.y + label.height > top;
}

// The visible label nearest to the left of the control on its line.
const DialogItem* LabelOf(const DialogTemplate& dialog, const DialogItem& control) {
  const DialogItem* nearest = nullptr;
  int distance = std::numeric_limits<int>::max();
  for (const DialogItem& item : dialog.items) {
    const int gap = control.rect.x - (item.rect.x + item.rect.width);
    // A gap of -1 lets a label overlap the control by one unit; of two equally near labels the
    // earlier in the template wins.
    if (item.kind == ControlKind::Static && item.Is(WS_VISIBLE) && !item.text.empty() &&
        gap >= -1 && gap < distance && SharesALine(item.rect, control.rect)) {
      nearest = &item;
      distance = gap;
    }
  }
  return nearest;
}

// The smallest titled frame that holds the control.
const DialogItem* FrameOf(const DialogTemplate& dialog, const DialogItem& control) {
  const DialogItem* smallest = nullptr;
  for (const DialogItem& item : dialog.items) {
    if (item.IsGroupBox() && !item.text.empty() && Contains(item.rect, control.rect) &&
        (!smallest ||
         item.rect.width * item.rect.height < smallest->rect.width * smallest->rect.height)) {
      smallest = &item;
    }
  }
  return smallest;
}

}  // namespace

std::optional<std::size_t> LabelIndexOf(const DialogTemplate& dialog, std::size_t index) {
  const DialogItem& item = dialog.items[index];
  if (item.kind != ControlKind::Edit && item.kind != ControlKind::ComboBox) {
    return std::nullopt;
  }
  const DialogItem* label = LabelOf(dialog, item);
  // The subtraction gives a position because LabelOf returns a pointer into dialog.items itself,
  // not to a copy.
  return label ? std::optional(static_cast<std::size_t>(label - dialog.items.data()))
               : std::nullopt;
}

std::string AccessibleNameOf(const DialogTemplate& dialog, std::size_t index) {
  const DialogItem& item = dialog.items[index];
  if (item.kind != ControlKind::Edit && item.kind != ControlKind::ComboBox) {
    return std::string(item.text);
  }
  if (const DialogItem* label = LabelOf(dialog, item)) {
    return std::string(label->text);
  }
  const DialogItem* frame = FrameOf(dialog, item);
  return frame ? std::string(frame->text) : std::string();
}

bool HeldByFrame(const DialogTemplate& dialog, std::size_t frame, std::size_t index) {
  const std::string_view title = dialog.items[frame].text;
  // The empty title is tested first because a control without label or titled frame has an empty
  // name, which would otherwise equal it.
  return title.empty() || AccessibleNameOf(dialog, index) != title;
}

}  // namespace v1
}  // namespace gesnpx
