#include "settings/Launch.h"

#include "attributes/PlcAttributes.h"
#include "settings/PlcSettingsDlg.h"

namespace {

bool Replaced(AtrFileFound found) {
  return found == AtrFileFound::kNothing || found == AtrFileFound::kOtherDriver;
}

}  // namespace

void LaunchSettingsDialog(const CString& path, AtrIdentity thisDriver) {
  CPlcSettingsDlg dialog(nullptr);
  dialog.path = path;
  if (Replaced(FindAtrFile(path, thisDriver))) {
    // Whether the default file could be saved or not, the dialog opens.
    CPlcAttributes defaults;
    defaults.Write(path);
  }
  dialog.DoModal();
}
