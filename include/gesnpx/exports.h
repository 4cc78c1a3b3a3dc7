#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

// The driver module's exports, as a host finds them by name. The module defines them; a host
// looks them up with the platform's loader and calls them through the pointer types below.
// No export lets an exception out: one that fails inside answers false (PlcDetails: writes
// nothing more), and so does one given a null record, text or buffer.
// [ui-thread] Every export is called, and every data item read and written, on the host's
// user-interface thread, one call at a time. While a window backend is installed, that is the
// thread that installed it, and every function here called on another answers false (PlcDetails:
// writes nothing) and shows one message saying so.

#include <cstddef>
#include <cstdint>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/records.h"

extern "C" {

// Identity data, read directly by the host. [ui-thread]
GESNPX_API extern std::uint8_t Plc_Mfg_Code;
GESNPX_API extern std::uint8_t Plc_Model_Code;
GESNPX_API extern std::uint8_t Plc_Protocol_code;
GESNPX_API extern gesnpx::CString Plc_Name;

// Fills every field of the host's details record; a null record is left alone. [ui-thread]
GESNPX_API void PlcDetails(gesnpx::PlcDetailsRecord* details) noexcept;

// Compiles an address text into the host's record and applies the requested class and size
// checks. The record changes only when the text is an address; text is never changed.
// [ui-thread]
GESNPX_API bool ValidatePlc(gesnpx::AddressRecord* record, const char* text,
                            std::uint32_t expectedClass, std::int32_t wordData, bool checkClass,
                            bool checkSize) noexcept;
// The same with the codec's messages turned off, for as long as the module stays loaded.
// [ui-thread]
GESNPX_API bool ValidatePlcWithOutMsg(gesnpx::AddressRecord* record, const char* text,
                                      std::uint32_t expectedClass, std::int32_t wordData,
                                      bool checkClass, bool checkSize) noexcept;

// Writes the canonical text of a compiled address into out, which holds
// gesnpx::kAddressTextSize bytes. The third argument is not read. [ui-thread]
GESNPX_API bool ReBuildAddress(const gesnpx::AddressRecord* record, char* out,
                               std::uint32_t ignored) noexcept;
// The same with the codec's messages turned off, for as long as the module stays loaded.
// [ui-thread]
GESNPX_API bool ReBuildAddressWithOutMsg(const gesnpx::AddressRecord* record, char* out,
                                         std::uint32_t ignored) noexcept;

// The attributes file at path: whether it opens for reading; whether it opens and begins
// with this driver's manufacturer and model codes; and a new file there with the default
// settings, saved so that a failure leaves any file there as it was. [ui-thread]
GESNPX_API bool IsAtrFileExist(gesnpx::CString path) noexcept;
GESNPX_API bool IsAtrFileMatchingWithPLCDll(gesnpx::CString path) noexcept;
GESNPX_API bool CreateAtrFileWithDefaultAttributes(gesnpx::CString path) noexcept;

// Opens the settings dialog on the attributes file at path, after putting this driver's
// default file there when no file is there or the one there reads and is another driver's (or
// empty); a file that does not read is left as it is. Returns once the user closed it.
// [ui-thread], the thread that installed the window backend.
GESNPX_API bool LaunchObject(gesnpx::CString path) noexcept;
// The same as LaunchObject. [ui-thread]
GESNPX_API bool LaunchObjectTolvText(gesnpx::CString path) noexcept;

}  // extern "C"

namespace gesnpx {

// The type of each export, as a host calls it through the address it looked up.
using PlcDetailsFunction = decltype(&::PlcDetails);
using ValidatePlcFunction = decltype(&::ValidatePlc);
using ReBuildAddressFunction = decltype(&::ReBuildAddress);
using AtrFileFunction = decltype(&::IsAtrFileExist);
using LaunchFunction = decltype(&::LaunchObject);

// The longest canonical address text, '16-%I12273*', and its terminator.
inline constexpr std::size_t kAddressTextSize = 12;

}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
