#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <QString>
#include <memory>
#include <string_view>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/WindowBackend.h"

class QWidget;

namespace gesnpx {
inline namespace v1 {

class QtDialogWindow;

// The window model on Qt Widgets. Needs a QApplication for as long as it lives, and is made,
// installed and run on that application's thread [ui-thread]. The modal loop is the user's: the
// window shows, and the loop runs until the dialog ends.
class GESNPX_API QtBackend : public WindowBackend {
 public:
  QtBackend();
  ~QtBackend() override;

  HWND CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) override;
  void DestroyDialogWindow(HWND window) override;
  void RunModalLoop(HWND window) override;
  void EndModalLoop(HWND window) override;
  const DialogTemplate& TemplateOf(HWND window) const override;
  ControlView* Control(HWND window, UINT control) override;
  ListView* List(HWND window, UINT control) override;
  UINT Focus(HWND window) const override;
  void SetFocus(HWND window, UINT control) override;
  void SetMessageSubject(HWND window, UINT control) override;

  // What the windows made from now on tell a screen reader they are about, such as the file
  // that the dialog edits; a text in the system's encoding.
  void SetDescription(std::string_view description);

  // Until EndModalLoop.
  bool IsOpen(HWND window) const;
  // The window of a dialog, the widget of the item at a position of its template, and the
  // widget of a control by its number (nullptr for none).
  QWidget& DialogWidget(HWND window) const;
  QWidget& ItemWidget(HWND window, std::size_t index) const;
  QWidget* ControlWidget(HWND window, UINT control) const;
  // The Qt key that the windows take as a dialog key, for a press made as a person makes it.
  static Qt::Key KeyOf(DialogKey key) noexcept;

 protected:
  // Pastes a text at the caret of an edit box as the user's paste does, without the clipboard.
  void PasteInto(HWND window, UINT box, std::string_view text) const;
  // Runs while the dialog's window is shown, until the dialog ends; the user's event loop.
  virtual void RunShownLoop(HWND window);

 private:
  QtDialogWindow& Of(HWND window) const;

  std::vector<std::unique_ptr<QtDialogWindow>> windows_;
  QString description_;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
