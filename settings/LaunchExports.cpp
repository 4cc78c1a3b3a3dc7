#include "gesnpx/exports.h"
#include "module/ExportBoundary.h"
#include "settings/PlcSettingsDlg.h"

bool LaunchObject(CString path) noexcept {
  // True whatever happened, as the host expects of this export.
  return AtBoundary(true, [&] {
    CPlcSettingsDlg dialog(nullptr);
    dialog.path = path;
    // Another driver's file, or none, is replaced by this driver's defaults first.
    if (!IsAtrFileExist(path) || !IsAtrFileMatchingWithPLCDll(path)) {
      CreateAtrFileWithDefaultAttributes(path);
    }
    dialog.DoModal();
    return true;
  });
}

bool LaunchObjectTolvText(CString path) noexcept {
  LaunchObject(path);
  return true;
}
