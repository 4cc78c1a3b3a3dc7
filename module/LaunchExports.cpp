// The settings launch entry points; the launch itself is the settings subsystem's. The dialog
// runs on the window backend, whose thread alone may launch it.
#include "gesnpx/exports.h"
#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/window/WindowBackend.h"
#include "module/Identity.h"
#include "settings/Launch.h"

namespace {

// True whatever happened, as the host expects of these exports.
bool Launch(const CString& path) noexcept {
  return Contained(true, [&] {
    LaunchSettingsDialog(path, ThisDriver());
    return true;
  });
}

}  // namespace

bool LaunchObject(CString path) noexcept {
  return OnUserInterfaceThread("LaunchObject") && Launch(path);
}

bool LaunchObjectTolvText(CString path) noexcept {
  return OnUserInterfaceThread("LaunchObjectTolvText") && Launch(path);
}
