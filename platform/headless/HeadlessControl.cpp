/*
 * Keeps a dialog control's text, caret and selection in memory. Typing, pasting and clearing pass
 * through ReplaceSelection, while SetText replaces the whole text without applying the limit; both
 * report real changes only, for edit boxes alone. The item and the events are held by reference
 * and must outlive the control.
 */
#include "headless/HeadlessControl.h"

#include <algorithm>

#include "gesnpx/platform/window/TypedCharacters.h"

namespace gesnpx {
inline namespace v1 {

HeadlessControl::HeadlessControl(const DialogItem& item, DialogEvents& events)
    : item_(item),
      events_(events),
      text_(item.kind == ControlKind::Edit || item.kind == ControlKind::ComboBox ? "" : item.text),
      enabled_(!item.Is(WS_DISABLED)),
      visible_(item.Is(WS_VISIBLE)) {
  if (item.kind == ControlKind::ComboBox) {
    entries_.emplace();
  }
}

void HeadlessControl::SetText(std::string_view text) {
  if (text_ == text) {
    anchor_ = caret_ = static_cast<int>(text_.size());
    return;
  }
  text_ = text;
  anchor_ = caret_ = static_cast<int>(text_.size());
  if (item_.kind == ControlKind::Edit) {
    events_.TextChanged(item_.id);
  }
}

std::pair<int, int> HeadlessControl::Selection() const {
  return std::minmax(anchor_, caret_);
}

void HeadlessControl::SetSelection(int start, int end) {
  const int length = static_cast<int>(text_.size());
  if (start < 0) {
    anchor_ = caret_ = std::clamp(caret_, 0, length);
    return;
  }
  anchor_ = std::min(start, length);
  // A negative end means the end of the text, so (0, -1) selects everything; an end before start
  // is kept, and Selection puts the two in order.
  caret_ = end < 0 ? length : std::min(end, length);
}

void HeadlessControl::ClearSelection() {
  if (anchor_ != caret_) {
    ReplaceSelection({});
  }
}

void HeadlessControl::Type(char character) {
  const auto [first, last] = Selection();
  // Selected characters make room: with limit 5, five characters and two selected, 5 - 2 + 1 = 4
  // fits.
  if (static_cast<int>(text_.size()) - (last - first) + 1 > limit_) {
    return;  // the box is full
  }
  ReplaceSelection(std::string_view(&character, 1));
}

void HeadlessControl::Paste(std::string_view text) {
  const auto [first, last] = Selection();
  // Text set by SetText may exceed the limit; a negative room would turn into a huge size_t and
  // let the whole paste in.
  const int room = std::max(0, limit_ - (static_cast<int>(text_.size()) - (last - first)));
  const std::string held = PastedIntoEditBox(text);
  const std::string_view fits = std::string_view(held).substr(0, static_cast<std::size_t>(room));
  if (!fits.empty() || first != last) {
    ReplaceSelection(fits);
  }
}

void HeadlessControl::ReplaceSelection(std::string_view text) {
  const auto [first, last] = Selection();
  const std::string before = text_;
  text_.replace(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first), text);
  // Set before the report, so that a handler reading the selection finds it matching the new text.
  anchor_ = caret_ = first + static_cast<int>(text.size());
  if (text_ != before && item_.kind == ControlKind::Edit) {
    events_.TextChanged(item_.id);
  }
}

}  // namespace v1
}  // namespace gesnpx
