// The settings launch entry points; the launch itself is the settings subsystem's.
#include "gesnpx/exports.h"
#include "gesnpx/platform/base/Contained.h"
#include "module/Identity.h"
#include "settings/Launch.h"

bool LaunchObject(CString path) noexcept {
  // True whatever happened, as the host expects of this export.
  return Contained(true, [&] {
    LaunchSettingsDialog(path, ThisDriver());
    return true;
  });
}

bool LaunchObjectTolvText(CString path) noexcept {
  LaunchObject(path);
  return true;
}
