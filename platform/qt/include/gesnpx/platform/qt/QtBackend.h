#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/UserScript.h"
#include "gesnpx/platform/window/WindowBackend.h"

class MessageBoxAnswerer;
class QWidget;
class QtDialogWindow;

// A picture of the dialog to save once so many actions of the script have been played.
struct ScriptScreenshot {
  std::size_t afterActions;
  std::string path;
};

// The window model on Qt Widgets. Needs a QApplication for as long as it lives, and is made,
// installed and run on that application's thread [ui-thread]. Without a script its modal loop is
// the user's; with one, the loop plays the script through real key presses and mouse clicks on the
// widgets, and every message box shown while the backend lives is answered with OK, before the loop
// as well.
class GESNPX_API QtBackend : public WindowBackend, public UserActionPerformer {
 public:
  QtBackend();
  ~QtBackend() override;

  void SetScript(std::vector<UserAction> script, std::vector<ScriptScreenshot> screenshots = {});

  HWND CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) override;
  void DestroyDialogWindow(HWND window) override;
  void RunModalLoop(HWND window) override;
  void EndModalLoop(HWND window) override;
  const DialogTemplate& TemplateOf(HWND window) const override;
  ControlView* Control(HWND window, UINT control) override;
  ListView* List(HWND window, UINT control) override;
  UINT Focus(HWND window) const override;
  void SetFocus(HWND window, UINT control) override;

  void Perform(HWND window, const UserAction& action) override;
  bool IsOpen(HWND window) const override;

  // The window of a dialog, and the widget of the item at a position of its template.
  QWidget& DialogWidget(HWND window) const;
  QWidget& ItemWidget(HWND window, std::size_t index) const;
  // Saves the dialog as it stands as a PNG picture through the safe save, so only a regular
  // file (or none) is replaced; false when it cannot be written.
  bool SaveScreenshot(HWND window, const std::string& path) const;
  // The pictures of the script that could not be written.
  const std::vector<std::string>& UnsavedScreenshots() const noexcept { return unsaved_; }

 private:
  QtDialogWindow& Of(HWND window) const;
  void PlayScript(HWND window);
  // Saves the pictures due once `played` actions are done.
  void TakeScreenshots(HWND window, std::size_t played);

  std::optional<std::vector<UserAction>> script_;
  std::vector<ScriptScreenshot> screenshots_;
  std::size_t nextScreenshot_ = 0;
  std::vector<std::string> unsaved_;
  std::vector<std::unique_ptr<QtDialogWindow>> windows_;
  std::unique_ptr<MessageBoxAnswerer> answerer_;
};
