#include "gesnpx/exports.h"
#include "settings/PlcSettingsDlg.h"

bool LaunchObject(CString path) noexcept {
  CPlcSettingsDlg dialog(nullptr);
  dialog.path = path;
  // Another driver's file, or none, is replaced by this driver's defaults first.
  if (!IsAtrFileExist(path) || !IsAtrFileMatchingWithPLCDll(path)) {
    CreateAtrFileWithDefaultAttributes(path);
  }
  dialog.DoModal();
  return true;
}

bool LaunchObjectTolvText(CString path) noexcept {
  LaunchObject(path);
  return true;
}
