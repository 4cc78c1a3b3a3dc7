#pragma once

// The driver module's exports, as a host finds them by name. The module defines them; a host
// looks them up with the platform's loader and calls them through the pointer types below.

#include <cstdint>

#include "gesnpx/records.h"

#define GESNPX_EXPORT __attribute__((visibility("default")))

extern "C" {

// Identity data, read directly by the host.
GESNPX_EXPORT extern std::uint8_t Plc_Mfg_Code;
GESNPX_EXPORT extern std::uint8_t Plc_Model_Code;
GESNPX_EXPORT extern std::uint8_t Plc_Protocol_code;
GESNPX_EXPORT extern CString Plc_Name;

// Fills every field of the host's details record.
GESNPX_EXPORT void PlcDetails(PlcDetailsRecord* details);

}  // extern "C"

using PlcDetailsFunction = void (*)(PlcDetailsRecord* details);
