#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "DialogUnits.h"
#include "QtControls.h"
#include "gesnpx/platform/window/ControlsByNumber.h"

class QEventLoop;

namespace gesnpx {
inline namespace v1 {

// A dialog's window built from its template: every item at its rectangle in pixels of the
// dialog font, the caption, a fixed size. Enter, Esc, F1, Tab and Shift+Tab go to the window
// model's rules instead of Qt's, and so does the close button.
class QtDialogWindow : public QDialog {
 public:
  QtDialogWindow(const DialogTemplate& dialog, DialogEvents& events);
  ~QtDialogWindow() override;

  const DialogTemplate& Template() const noexcept { return dialog_; }
  DialogEvents& Events() const noexcept { return events_; }
  DialogBaseUnits Units() const noexcept { return units_; }

  // The control of a number, nullptr for none; the item at a position of the template.
  QtControl* Find(UINT control) const;
  QtControl& At(std::size_t index) const { return *controls_[index]; }

  // The control that has the focus as the window model sees it: where the program and the
  // user put it last.
  UINT Focus() const noexcept { return focus_; }
  void SetFocus(UINT control);

  // The control that a message box opening now is about: the one the window model names, else
  // an edit box that has the keyboard focus, as the user types in it; nullptr for none.
  QWidget* MessageSubject() const;
  void SetMessageSubject(UINT control) noexcept { messageSubject_ = control; }

  bool Ended() const noexcept { return ended_; }
  // Runs a modal event loop until End.
  void RunLoop();
  void End();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QtControl* ControlOf(const QObject* widget) const;
  // Marks as the default the push button that the window model says Enter presses now.
  void ShowDefaultButton();
  // Puts every control into the frame it stands in, where a screen reader finds its group.
  void HoldInFrames();

  const DialogTemplate& dialog_;
  DialogEvents& events_;
  int dotsPerInch_;  // at which the dialog units are turned into pixels
  DialogBaseUnits units_;
  std::vector<std::unique_ptr<QtControl>> controls_;  // in template order
  ControlsByNumber<QtControl> byNumber_;
  UINT focus_ = 0;
  UINT messageSubject_ = 0;
  bool ended_ = false;
  QEventLoop* loop_ = nullptr;
};

}  // namespace v1
}  // namespace gesnpx
