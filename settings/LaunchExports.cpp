#include "attributes/AtrFileCheck.h"
#include "gesnpx/exports.h"
#include "module/ExportBoundary.h"
#include "settings/PlcSettingsDlg.h"

namespace {

// Only a file that is not there, or one that reads and is another driver's (or empty), is
// replaced by this driver's defaults: what does not read may still be the user's.
bool Replaced(AtrFileFound found) {
  return found == AtrFileFound::kNothing || found == AtrFileFound::kOtherDriver;
}

}  // namespace

bool LaunchObject(CString path) noexcept {
  // True whatever happened, as the host expects of this export.
  return AtBoundary(true, [&] {
    CPlcSettingsDlg dialog(nullptr);
    dialog.path = path;
    if (Replaced(FindAtrFile(path, {Plc_Mfg_Code, Plc_Model_Code}))) {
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
