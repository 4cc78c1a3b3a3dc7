#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/LanguageStandard.h"

#include <cstdint>

// The driver's identity: the codes that Plc_Mfg_Code, Plc_Model_Code and Plc_Protocol_code hold
// at load, which are also the first bytes of every attributes file it writes.
namespace gesnpx {

inline constexpr std::uint8_t kMfgCode = 2;
inline constexpr std::uint8_t kModelCode = 4;
inline constexpr std::uint8_t kProtocolCode = 0;

// The number of the settings dialog's template among the module's resources.
inline constexpr std::uint32_t kSettingsTemplateId = 7000;

// The context the settings dialog opens its help file at; PlcDetails reports it as number2.
inline constexpr std::uint32_t kSettingsHelpContext = 0x30000;

}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
