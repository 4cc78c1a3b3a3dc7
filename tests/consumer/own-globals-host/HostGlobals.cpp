// The host's own data under the names of the module's, as a host that builds a driver of its
// own in would have them, in its dynamic symbol table.
#include <gesnpx/host.h>

#include <cstdint>

extern "C" {
gesnpx::CString Plc_Name;
std::uint8_t Plc_Mfg_Code = 77;
}
