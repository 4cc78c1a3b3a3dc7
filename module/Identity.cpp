#include "module/Identity.h"

#include "gesnpx/exports.h"
#include "gesnpx/identity.h"
#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/window/WindowBackend.h"
#include "texts/StaticTexts.h"

std::uint8_t Plc_Mfg_Code = gesnpx::kMfgCode;
std::uint8_t Plc_Model_Code = gesnpx::kModelCode;
std::uint8_t Plc_Protocol_code = gesnpx::kProtocolCode;
CString Plc_Name;  // built at attach with the other texts

namespace {

void Fill(PlcDetailsRecord& details) {
  details.displayName = Plc_Name;
  details.shortName = shortName;
  details.mfgCode = Plc_Mfg_Code;
  details.modelCode = Plc_Model_Code;
  details.protocolCode = Plc_Protocol_code;
  details.mfgName = mfgName;
  details.modelName = modelName;
  details.protocolName = protocolName;
  details.helpFileName = helpFileName;
  // The host's constants for this driver, whatever it makes of them; number2 is the help
  // context the settings dialog asks help for.
  details.number1 = 0x30005;
  details.number2 = gesnpx::kSettingsHelpContext;
  details.number3 = 5;
  details.number4 = 4;
  details.number5 = 2;
  details.number6 = 2;
  details.number7 = 1;
  details.flag1 = 1;
  details.flag2 = 0;
  details.flag3 = 1;
}

}  // namespace

void PlcDetails(PlcDetailsRecord* details) noexcept {
  if (!OnUserInterfaceThread("PlcDetails")) {
    return;
  }
  Contained([&] {
    if (details) {
      Fill(*details);
    }
  });
}

AtrIdentity ThisDriver() noexcept {
  return {Plc_Mfg_Code, Plc_Model_Code};
}
