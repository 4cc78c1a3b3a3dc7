#pragma once

#include <QGroupBox>
#include <memory>
#include <string>
#include <vector>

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

// A group box. While it is shown and enabled it is the parent of the controls that stand
// inside it, so that a screen reader hears them as its group; hidden or disabled, it hands
// them to its own parent, as the window model's frame hides and disables nothing but itself.
// Where a control stands on the dialog never changes.
class QtFrame : public QtControl {
 public:
  QtFrame(const DialogItem& item, QGroupBox& frame) : QtControl(item, frame), frame_(frame) {}

  std::string Text() const override;
  void SetText(std::string_view text) override;
  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;

  // Takes a control that stands inside the frame.
  void Hold(QWidget& control);

 private:
  // Whether the frame holds its controls now: while it is shown and enabled.
  bool Holds() const;
  // Makes the frame or its parent the parent of its controls.
  void Place(bool inFrame);

  QGroupBox& frame_;
  std::vector<QWidget*> held_;
};

// Creates the widget of a template item as a child of dialog, and the control over it.
std::unique_ptr<QtControl> MakeQtControl(const DialogItem& item, QWidget& dialog,
                                         DialogEvents& events);

}  // namespace v1
}  // namespace gesnpx
