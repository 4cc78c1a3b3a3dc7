#include "QtDialogWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "AccessibleNames.h"
#include "DialogEditBox.h"
#include "DialogKeys.h"
#include "FixedWindowState.h"
#include "Latin1.h"
#include "gesnpx/platform/window/ControlRules.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// The moves of the focus that a user makes on a desktop by mouse or mnemonic; the window model
// hears of the others from the program or the dialog key that makes them.
bool IsUsersMove(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

// The room a dialog has inside the screen's available area once a window manager frames it: a
// title bar of two lines of the desktop's font and a border, as a frame has before it is
// known.
QSize RoomOnScreen(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) {
    return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  }
  const int line = QFontMetrics(QApplication::font()).height();
  constexpr int kBorder = 4;
  return screen->availableGeometry().size() - QSize(2 * kBorder, 2 * line + 2 * kBorder);
}

Qt::WindowFlags FlagsOf(const DialogTemplate& dialog) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if ((dialog.style & WS_CAPTION) == WS_CAPTION) {
    flags |= Qt::WindowTitleHint;
  }
  if (dialog.style & WS_SYSMENU) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  return flags;
}

}  // namespace

QtDialogWindow::QtDialogWindow(const DialogTemplate& dialog, DialogEvents& events)
    : QDialog(nullptr, FlagsOf(dialog)),
      dialog_(dialog),
      events_(events),
      dotsPerInch_(FittingDotsPerInch(dialog, logicalDpiY(), RoomOnScreen(*this))),
      units_(TemplateBaseUnits(dialog, dotsPerInch_)),
      byNumber_(dialog.items.size()) {
  setFont(DialogFont(dialog, units_, dotsPerInch_));
  setWindowTitle(FromLatin1(dialog.caption));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(ToPixels({0, 0, dialog.width, dialog.height}, units_).size());
  installEventFilter(this);

  for (const DialogItem& item : dialog.items) {
    auto& control = *controls_.emplace_back(MakeQtControl(item, *this, events));
    byNumber_.Add(control);
    QWidget& widget = control.Widget();
    widget.setAccessibleName(FromLatin1(
        AccessibleNameOf(dialog, static_cast<std::size_t>(&item - dialog.items.data()))));
    const QRect rect = ToPixels(item.rect, units_);
    if (item.kind == ControlKind::ComboBox) {
      // The template's height includes the opened list; closed, the list is one line high.
      const int closed = widget.sizeHint().height();
      widget.setGeometry(rect.x(), rect.y(), rect.width(), std::min(closed, rect.height()));
    } else {
      widget.setGeometry(rect);
    }
    if (item.kind == ControlKind::Edit) {
      // The text stands a dialog unit inside the box's edges, as a native box holds it.
      static_cast<DialogEditBox&>(widget).SetInnerMargin(ToPixels({0, 0, 1, 0}, units_).width());
    }
    if (item.IsGroupBox()) {
      widget.lower();  // a frame behind the controls it holds, never over them
    }
    widget.installEventFilter(this);
  }
  HoldInFrames();
  // A label is its control's buddy: a screen reader hears of the pair both ways.
  for (std::size_t index = 0; index < dialog.items.size(); ++index) {
    if (const auto label = LabelIndexOf(dialog, index)) {
      if (auto* shown = qobject_cast<QLabel*>(&controls_[*label]->Widget())) {
        shown->setBuddy(&controls_[index]->Widget());
      }
    }
  }
  ShowDefaultButton();
}

QtDialogWindow::~QtDialogWindow() {
  // The widgets go first, while the controls that watch them still exist.
  for (const auto& control : controls_) {
    control->Widget().removeEventFilter(this);
  }
  removeEventFilter(this);
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void QtDialogWindow::HoldInFrames() {
  std::vector<QRect> areas;
  for (const auto& control : controls_) {
    areas.push_back(control->Widget().geometry());
  }
  const auto size = [&](std::size_t index) { return areas[index].width() * areas[index].height(); };
  // Each item stands in the smallest larger frame that holds its whole rectangle.
  for (std::size_t index = 0; index < controls_.size(); ++index) {
    std::optional<std::size_t> holder;
    for (std::size_t other = 0; other < controls_.size(); ++other) {
      if (controls_[other]->Item().IsGroupBox() && size(other) > size(index) &&
          areas[other].contains(areas[index]) && (!holder || size(other) < size(*holder))) {
        holder = other;
      }
    }
    if (holder && HeldByFrame(dialog_, *holder, index)) {
      static_cast<QtFrame&>(*controls_[*holder]).Hold(controls_[index]->Widget());
    }
  }
}

QtControl* QtDialogWindow::Find(UINT control) const {
  return byNumber_.Find(control);
}

QtControl* QtDialogWindow::ControlOf(const QObject* widget) const {
  for (const auto& made : controls_) {
    if (&made->Widget() == widget) {
      return made.get();
    }
  }
  return nullptr;
}

void QtDialogWindow::SetFocus(UINT control) {
  if (QtControl* found = Find(control)) {
    focus_ = control;
    ShowDefaultButton();
    found->Widget().setFocus(Qt::OtherFocusReason);
  }
}

void QtDialogWindow::ShowDefaultButton() {
  const UINT shown = DefaultButton(dialog_, Find(focus_));
  // The others first: Qt's dialog takes a button made default as its main one.
  for (const bool on : {false, true}) {
    for (const auto& control : controls_) {
      if (auto* button = qobject_cast<QPushButton*>(&control->Widget());
          button && control->Item().IsPushButton() && (control->Item().id == shown) == on) {
        button->setDefault(on);
      }
    }
  }
}

QWidget* QtDialogWindow::MessageSubject() const {
  if (const QtControl* named = Find(messageSubject_)) {
    return &named->Widget();
  }
  const QtControl* focused = ControlOf(QApplication::focusWidget());
  return focused && focused->Item().kind == ControlKind::Edit ? &focused->Widget() : nullptr;
}

void QtDialogWindow::RunLoop() {
  QEventLoop loop;
  loop_ = &loop;
  if (!ended_) {
    loop.exec();
  }
  loop_ = nullptr;
}

void QtDialogWindow::End() {
  ended_ = true;
  if (loop_) {
    loop_->quit();
  }
}

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (const auto key = DialogKeyOf(static_cast<const QKeyEvent&>(*event))) {
      events_.KeyPressed(*key);
      return true;
    }
  } else if (event->type() == QEvent::FocusIn &&
             IsUsersMove(static_cast<const QFocusEvent&>(*event).reason())) {
    if (const QtControl* control = ControlOf(watched);
        control && control->Item().id != IDC_STATIC) {
      focus_ = control->Item().id;
      ShowDefaultButton();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
  // The dialog decides whether it ends; when it does, the modal loop ends.
  event->ignore();
  events_.CloseRequested();
}

void QtDialogWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A fixed dialog has one size and stays on screen while it is open.
  if (event->type() == QEvent::WindowStateChange && !ended_) {
    UndoOtherWindowStates(*this);
  }
}

}  // namespace v1
}  // namespace gesnpx
