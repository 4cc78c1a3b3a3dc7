#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/qt/QtBackend.h"
#include "gesnpx/platform/window/UserScript.h"

namespace gesnpx {
inline namespace v1 {

class MessageBoxAnswerer;

// A picture of the dialog to save once so many actions of the script have been played.
struct ScriptScreenshot {
  std::size_t afterActions;
  std::string path;
};

// The Qt backend driven by a script instead of a user, for plchost and the tests: the modal
// loop waits until the window is on screen and plays the script through real key presses and
// mouse clicks on the widgets, and every message box shown while the backend lives is answered
// with OK, those before the loop as well. A lost X display ends the process before the next
// action, as Qt ends it while it waits for events. Needs a QApplication for as long as it lives.
class GESNPX_API QtScriptedBackend : public QtBackend, public UserInput {
 public:
  explicit QtScriptedBackend(std::vector<UserAction> script,
                             std::vector<ScriptScreenshot> screenshots = {});
  ~QtScriptedBackend() override;
  QtScriptedBackend(const QtScriptedBackend&) = delete;
  QtScriptedBackend& operator=(const QtScriptedBackend&) = delete;

  bool IsOpen(HWND window) const override { return QtBackend::IsOpen(window); }
  void Playing(HWND window, std::size_t played) override;
  void TypeCharacter(HWND window, UINT box, char character) override;
  void Paste(HWND window, UINT box, std::string_view text) override;
  void Clear(HWND window, UINT box) override;
  void Pick(HWND window, UINT list, int position) override;
  void Click(HWND window, UINT button) override;
  void PressKey(HWND window, UINT control, DialogKey key) override;
  void Close(HWND window) override;

  // Saves the dialog as it stands as a PNG picture through the safe save, so only a regular
  // file (or none) is replaced; false when it cannot be written.
  bool SaveScreenshot(HWND window, const std::string& path) const;
  // Whether a dialog's window never came on screen, so that its script was not played and the
  // dialog ended at once.
  bool NeverShown() const noexcept { return neverShown_; }
  // The pictures of the script that could not be written.
  const std::vector<std::string>& UnsavedScreenshots() const noexcept { return unsaved_; }

 protected:
  void RunShownLoop(HWND window) override;

 private:
  // Saves the pictures due once `played` actions are done.
  void TakeScreenshots(HWND window, std::size_t played);

  std::vector<UserAction> script_;
  std::vector<ScriptScreenshot> screenshots_;
  std::size_t nextScreenshot_ = 0;
  std::vector<std::string> unsaved_;
  std::unique_ptr<MessageBoxAnswerer> answerer_;
  bool neverShown_ = false;
};

}  // namespace v1
}  // namespace gesnpx
