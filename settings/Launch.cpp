#include "settings/Launch.h"

#include <array>
#include <cstddef>

#include "attributes/AtrMessages.h"
#include "attributes/PlcAttributes.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "settings/PlcSettingsDlg.h"

namespace {

// What the launch does with what it found at the path, in the order of AtrFileFound.
struct Preparation {
  AtrFileFound found;
  bool writeDefaults;
  bool openDialog;
};

constexpr std::array<Preparation, 5> kPreparations{{
    {AtrFileFound::kNothing, true, true},
    // It may still be the user's; the dialog says that it does not open.
    {AtrFileFound::kUnreadable, false, true},
    // What it holds is not known: the dialog would show the initial values, and "Ok" save
    // them over it.
    {AtrFileFound::kInUse, false, false},
    {AtrFileFound::kOtherDriver, true, true},
    {AtrFileFound::kThisDriver, false, true},
}};

constexpr bool InTheOrderFound() {
  for (std::size_t index = 0; index < kPreparations.size(); ++index) {
    if (static_cast<std::size_t>(kPreparations[index].found) != index) {
      return false;
    }
  }
  return true;
}
static_assert(InTheOrderFound());

}  // namespace

void LaunchSettingsDialog(const CString& path, AtrIdentity thisDriver) {
  CPlcSettingsDlg dialog(nullptr);
  dialog.path = path;
  const Preparation& preparation =
      kPreparations[static_cast<std::size_t>(FindAtrFile(path, thisDriver))];
  if (!preparation.openDialog) {
    AfxMessageBox(kAtrInUse, MB_ICONEXCLAMATION, 0);
    return;
  }
  if (preparation.writeDefaults) {
    // Whether the default file could be saved or not, the dialog opens.
    CPlcAttributes defaults;
    defaults.Write(path);
  }
  dialog.DoModal();
}
