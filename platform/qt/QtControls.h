#pragma once

#include <memory>
#include <string>

#include "gesnpx/platform/window/DialogTemplate.h"
#include "gesnpx/platform/window/WindowBackend.h"

class QComboBox;
class QWidget;

namespace gesnpx {
inline namespace v1 {

// One control of a Qt dialog: the window model's view of a widget that the dialog's window
// owns, as Qt's parent ownership has it. Edit operations do nothing on controls other than
// edit boxes.
class QtControl : public ControlView {
 public:
  QtControl(const DialogItem& item, QWidget& widget) noexcept : item_(item), widget_(widget) {}

  const DialogItem& Item() const noexcept override { return item_; }
  QWidget& Widget() const noexcept { return widget_; }
  // The entries when the control is a drop-down list.
  virtual ListView* Entries() noexcept { return nullptr; }

  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  bool Visible() const override;
  void SetVisible(bool visible) override;
  int TextLimit() const override { return limit_; }
  void SetTextLimit(int limit) override { limit_ = limit; }
  std::pair<int, int> Selection() const override { return {0, 0}; }
  void SetSelection(int /*start*/, int /*end*/) override {}
  void ScrollCaretIntoView() override {}
  void ClearSelection() override {}

 protected:
  int limit_ = kDefaultTextLimit;

 private:
  const DialogItem& item_;
  QWidget& widget_;
};

// Creates the widget of a template item as a child of dialog, and the control over it.
std::unique_ptr<QtControl> MakeQtControl(const DialogItem& item, QWidget& dialog,
                                         DialogEvents& events);

}  // namespace v1
}  // namespace gesnpx
