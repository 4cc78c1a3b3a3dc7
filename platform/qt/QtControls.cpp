#include "QtControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "DialogEditBox.h"
#include "DialogFrame.h"
#include "DialogLabel.h"
#include "DialogList.h"
#include "FocusShown.h"
#include "Latin1.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// An edit box: its text, limit, caret and selection are the box's, and every change of its
// text is reported while it happens.
class QtEdit : public QtControl {
 public:
  QtEdit(const DialogItem& item, DialogEditBox& box) : QtControl(item, box), box_(box) {
    box_.SetLimit(limit_);
  }

  std::string Text() const override { return box_.Text(); }
  void SetText(std::string_view text) override { box_.SetText(text); }

  void SetTextLimit(int limit) override {
    limit_ = limit;
    box_.SetLimit(limit);
  }

  std::pair<int, int> Selection() const override { return box_.Selection(); }

  void SetSelection(int start, int end) override {
    if (start < 0) {
      box_.Select(box_.cursorPosition(), box_.cursorPosition());
      return;
    }
    const int length = static_cast<int>(box_.Text().size());
    box_.Select(std::min(start, length), end < 0 ? length : std::min(end, length));
  }

  // Qt's line edit keeps its caret in view by itself.
  void ScrollCaretIntoView() override {}

  void ClearSelection() override { box_.DeleteSelection(); }

 private:
  DialogEditBox& box_;
};

// A label, push button or group box: a text that only the program changes.
class QtCaption : public QtControl {
 public:
  struct Access {
    QString (*get)(const QWidget& widget);
    void (*set)(QWidget& widget, const QString& text);
  };

  QtCaption(const DialogItem& item, QWidget& widget, Access access)
      : QtControl(item, widget), access_(access) {}

  std::string Text() const override { return ToLatin1(access_.get(Widget())); }
  void SetText(std::string_view text) override { access_.set(Widget(), FromLatin1(text)); }

 private:
  Access access_;
};

template <typename Widget, QString (Widget::*get)() const, void (Widget::*set)(const QString&)>
constexpr QtCaption::Access kAccess{
    [](const QWidget& widget) { return (static_cast<const Widget&>(widget).*get)(); },
    [](QWidget& widget, const QString& text) { (static_cast<Widget&>(widget).*set)(text); }};

// The entries of a drop-down list. Qt selects an entry by itself when a list gets its first
// one and moves the selection off a deleted entry; the window model does neither, so each
// change puts back the selection that the model's rules give.
class QtListEntries : public ListView {
 public:
  explicit QtListEntries(QComboBox& list) noexcept : list_(list) {}

  int Insert(int index, std::string_view text) override {
    if (index < -1 || index > Count()) {
      return -1;
    }
    const int position = index == -1 ? Count() : index;
    const int selection = Selection();
    list_.insertItem(position, FromLatin1(text));
    list_.setCurrentIndex(selection >= position ? selection + 1 : selection);
    return position;
  }

  int Delete(int index) override {
    if (!Valid(index)) {
      return -1;
    }
    const int selection = Selection();
    list_.removeItem(index);
    list_.setCurrentIndex(selection == index ? -1 : selection > index ? selection - 1 : selection);
    return Count();
  }

  void Reset() override { list_.clear(); }
  int Count() const override { return list_.count(); }

  std::string EntryText(int index) const override {
    return Valid(index) ? ToLatin1(list_.itemText(index)) : std::string();
  }

  int SetData(int index, DWORD_PTR data) override {
    if (!Valid(index)) {
      return -1;
    }
    list_.setItemData(index, QVariant::fromValue<qulonglong>(data), Qt::UserRole);
    return 0;
  }

  DWORD_PTR Data(int index) const override {
    return Valid(index) ? static_cast<DWORD_PTR>(list_.itemData(index, Qt::UserRole).toULongLong())
                        : static_cast<DWORD_PTR>(-1);
  }

  int Select(int index) override {
    list_.setCurrentIndex(Valid(index) ? index : -1);
    return Selection();
  }

  int Selection() const override { return list_.currentIndex(); }

 private:
  bool Valid(int index) const noexcept { return index >= 0 && index < Count(); }

  QComboBox& list_;
};

// A drop-down list that allows no typing.
class QtList : public QtControl {
 public:
  QtList(const DialogItem& item, QComboBox& list) : QtControl(item, list), entries_(list) {}

  ListView* Entries() noexcept override { return &entries_; }

  // A drop-down list's own text, which the program may set; no entry changes with it.
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }

 private:
  QtListEntries entries_;
  std::string text_;
};

Qt::Alignment LabelAlignment(const DialogItem& item) {
  return Qt::AlignTop | ((item.style & SS_TYPEMASK) == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
}

std::unique_ptr<QtControl> MakeButton(const DialogItem& item, QWidget& dialog,
                                      DialogEvents& events) {
  if (item.IsGroupBox()) {
    auto* frame = new DialogFrame(FromLatin1(item.text), &dialog);
    frame->setFocusPolicy(Qt::NoFocus);
    return std::make_unique<QtFrame>(item, *frame);
  }
  auto* button = new DialogButton(FromLatin1(item.text), &dialog);
  // Enter reaches the dialog's own rule instead of Qt's default-button handling, and the
  // dialog's window marks the default button as the window model has it.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button,
                   [&events, id = item.id] { events.ButtonClicked(id); });
  return std::make_unique<QtCaption>(
      item, *button, kAccess<QAbstractButton, &QAbstractButton::text, &QAbstractButton::setText>);
}

std::unique_ptr<QtControl> MakeEdit(const DialogItem& item, QWidget& dialog, DialogEvents& events) {
  auto* box = new DialogEditBox(&dialog, [&events, id = item.id] { events.TextChanged(id); });
  box->SetBordered(item.Is(WS_BORDER));
  return std::make_unique<QtEdit>(item, *box);
}

std::unique_ptr<QtControl> MakeStatic(const DialogItem& item, QWidget& dialog, DialogEvents&) {
  auto* label = new DialogLabel(FromLatin1(item.text), LabelAlignment(item), &dialog);
  return std::make_unique<QtCaption>(
      item, *label, kAccess<DialogLabel, &DialogLabel::Text, &DialogLabel::SetText>);
}

std::unique_ptr<QtControl> MakeList(const DialogItem& item, QWidget& dialog, DialogEvents&) {
  auto* list = new DialogList(&dialog);
  return std::make_unique<QtList>(item, *list);
}

using Maker = std::unique_ptr<QtControl> (*)(const DialogItem&, QWidget&, DialogEvents&);

// In the order of ControlKind.
constexpr std::array<Maker, 4> kMakers{MakeButton, MakeEdit, MakeStatic, MakeList};

}  // namespace

bool QtControl::Enabled() const {
  return widget_.isEnabled();
}

void QtControl::SetEnabled(bool enabled) {
  widget_.setEnabled(enabled);
}

bool QtControl::Visible() const {
  return !widget_.isHidden();
}

void QtControl::SetVisible(bool visible) {
  widget_.setVisible(visible);
}

std::string QtFrame::Text() const {
  return ToLatin1(frame_.title());
}

void QtFrame::SetText(std::string_view text) {
  frame_.setTitle(FromLatin1(text));
}

void QtFrame::SetEnabled(bool enabled) {
  // Out first: a widget that its parent disables or hides loses the focus.
  if (!enabled) {
    Place(false);
  }
  frame_.setEnabled(enabled);
  Place(Holds());
}

void QtFrame::SetVisible(bool visible) {
  if (!visible) {
    Place(false);
  }
  frame_.setVisible(visible);
  Place(Holds());
}

void QtFrame::Hold(QWidget& control) {
  held_.push_back(&control);
  Place(Holds());
}

bool QtFrame::Holds() const {
  return !frame_.isHidden() && frame_.isEnabledTo(frame_.parentWidget());
}

void QtFrame::Place(bool inFrame) {
  QWidget& window = *frame_.window();
  QWidget& parent = inFrame ? frame_ : *frame_.parentWidget();
  QWidget* const focus = window.focusWidget();
  for (QWidget* control : held_) {
    if (control->parentWidget() == &parent) {
      continue;
    }
    // A new parent hides a widget and may move the focus off it.
    const QPoint at = parent.mapFrom(&window, control->mapTo(&window, QPoint()));
    const bool hidden = control->isHidden();
    control->setParent(&parent);
    control->move(at);
    control->setVisible(!hidden);
  }
  if (focus && focus != window.focusWidget()) {
    focus->setFocus(Qt::OtherFocusReason);
  }
}

std::unique_ptr<QtControl> MakeQtControl(const DialogItem& item, QWidget& dialog,
                                         DialogEvents& events) {
  auto control = kMakers[static_cast<std::size_t>(item.kind)](item, dialog, events);
  QWidget& widget = control->Widget();
  // Tab reaches the template's tab stops only; the others still take a click.
  widget.setFocusPolicy(item.Is(WS_TABSTOP)
                            ? Qt::StrongFocus
                            : static_cast<Qt::FocusPolicy>(widget.focusPolicy() & ~Qt::TabFocus));
  widget.setEnabled(!item.Is(WS_DISABLED));
  widget.setVisible(item.Is(WS_VISIBLE));
  return control;
}

}  // namespace v1
}  // namespace gesnpx
