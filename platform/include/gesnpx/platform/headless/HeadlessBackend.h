#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <memory>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/UserScript.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

class HeadlessControl;

// A backend without a display: every control that a number reaches, held in memory, and a
// modal loop that plays a script of user actions (the same one for every dialog it runs) and
// then closes the dialog.
class GESNPX_API HeadlessBackend : public WindowBackend, public UserInput {
 public:
  explicit HeadlessBackend(std::vector<UserAction> script = {});
  ~HeadlessBackend() override;

  void SetScript(std::vector<UserAction> script) { script_ = std::move(script); }
  // How many dialog windows exist now.
  std::size_t OpenWindows() const noexcept { return windows_.size(); }

  HWND CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) override;
  void DestroyDialogWindow(HWND window) override;
  void RunModalLoop(HWND window) override;
  void EndModalLoop(HWND window) override;
  const DialogTemplate& TemplateOf(HWND window) const override;
  ControlView* Control(HWND window, UINT control) override;
  ListView* List(HWND window, UINT control) override;
  UINT Focus(HWND window) const override;
  void SetFocus(HWND window, UINT control) override;

  bool IsOpen(HWND window) const override;
  void TypeCharacter(HWND window, UINT box, char character) override;
  void Paste(HWND window, UINT box, std::string_view text) override;
  void Clear(HWND window, UINT box) override;
  void Pick(HWND window, UINT list, int position) override;
  void Click(HWND window, UINT button) override;
  void PressKey(HWND window, UINT control, DialogKey key) override;
  void Close(HWND window) override;

 private:
  struct Window;

  GESNPX_INTERNAL Window& Of(HWND window) const;
  // A control that the script player has found.
  GESNPX_INTERNAL HeadlessControl& ControlOf(HWND window, UINT control) const;

  std::vector<UserAction> script_;
  std::vector<std::unique_ptr<Window>> windows_;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
