#pragma once

#include <optional>
#include <string>

#include "gesnpx/platform/controls/ListModel.h"
#include "gesnpx/platform/window/DialogTemplate.h"
#include "gesnpx/platform/window/Messages.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// One control of a headless dialog, held in memory with what a real one does: a text limit
// that refuses typing beyond it and cuts a paste to what fits, a caret and a selection, and a
// change report for every change of an edit box's text.
class HeadlessControl : public ControlView {
 public:
  HeadlessControl(const DialogItem& item, DialogEvents& events);

  const DialogItem& Item() const noexcept override { return item_; }
  // The entries of a drop-down list; only a drop-down list has them.
  ListModel& Entries() noexcept { return *entries_; }

  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  int TextLimit() const override { return limit_; }
  void SetTextLimit(int limit) override { limit_ = limit; }
  std::pair<int, int> Selection() const override;
  void SetSelection(int start, int end) override;
  void ScrollCaretIntoView() override {}
  void ClearSelection() override;

  // The user's typing (of a character that IsTypedIntoEditBox takes) and pasting at the caret
  // (of what PastedIntoEditBox keeps).
  void Type(char character);
  void Paste(std::string_view text);

 private:
  // Puts text in place of the selection, the caret after it, and reports a change.
  void ReplaceSelection(std::string_view text);

  const DialogItem& item_;
  DialogEvents& events_;
  std::string text_;
  std::optional<ListModel> entries_;
  int limit_ = kDefaultTextLimit;
  int anchor_ = 0;  // the selection runs from anchor_ to caret_
  int caret_ = 0;
  bool enabled_;
  bool visible_;
};

}  // namespace v1
}  // namespace gesnpx
