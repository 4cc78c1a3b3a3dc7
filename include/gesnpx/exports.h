#pragma once

// The driver module's exports, as a host finds them by name. The module defines them; a host
// looks them up with the platform's loader and calls them through the pointer types below.

#include <cstddef>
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

// Compiles an address text into the host's record and applies the requested class and size
// checks. The record changes only when the text is an address; text is never changed.
GESNPX_EXPORT bool ValidatePlc(AddressRecord* record, const char* text, std::uint32_t expectedClass,
                               std::int32_t wordData, bool checkClass, bool checkSize) noexcept;
// The same with the codec's messages turned off, for as long as the module stays loaded.
GESNPX_EXPORT bool ValidatePlcWithOutMsg(AddressRecord* record, const char* text,
                                         std::uint32_t expectedClass, std::int32_t wordData,
                                         bool checkClass, bool checkSize) noexcept;

// Writes the canonical text of a compiled address into out, which holds kAddressTextSize
// bytes. The third argument is not read.
GESNPX_EXPORT bool ReBuildAddress(const AddressRecord* record, char* out,
                                  std::uint32_t ignored) noexcept;
// The same with the codec's messages turned off, for as long as the module stays loaded.
GESNPX_EXPORT bool ReBuildAddressWithOutMsg(const AddressRecord* record, char* out,
                                            std::uint32_t ignored) noexcept;

// The attributes file at path: whether it opens for reading; whether it opens and begins
// with this driver's manufacturer and model codes; and a new file there with the default
// settings, saved so that a failure leaves any file there as it was.
GESNPX_EXPORT bool IsAtrFileExist(CString path) noexcept;
GESNPX_EXPORT bool IsAtrFileMatchingWithPLCDll(CString path) noexcept;
GESNPX_EXPORT bool CreateAtrFileWithDefaultAttributes(CString path) noexcept;

// Opens the settings dialog on the attributes file at path, after putting this driver's
// default file there when none of this driver's is; returns once the user closed it.
GESNPX_EXPORT bool LaunchObject(CString path) noexcept;
// The same as LaunchObject.
GESNPX_EXPORT bool LaunchObjectTolvText(CString path) noexcept;

}  // extern "C"

using PlcDetailsFunction = void (*)(PlcDetailsRecord* details);
using ValidatePlcFunction = bool (*)(AddressRecord* record, const char* text,
                                     std::uint32_t expectedClass, std::int32_t wordData,
                                     bool checkClass, bool checkSize);
using ReBuildAddressFunction = bool (*)(const AddressRecord* record, char* out,
                                        std::uint32_t ignored);
using AtrFileFunction = bool (*)(CString path);
using LaunchFunction = bool (*)(CString path);

// The longest canonical address text, '16-%I12273*', and its terminator.
inline constexpr std::size_t kAddressTextSize = 12;
