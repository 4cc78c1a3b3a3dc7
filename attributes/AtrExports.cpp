#include <array>
#include <cstdint>

#include "attributes/PlcAttributes.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/file/CFile.h"
#include "module/ExportBoundary.h"

bool IsAtrFileExist(CString path) noexcept {
  return AtBoundary(false, [&] {
    CFile file;
    return file.Open(path, CFile::modeRead);
  });
}

bool IsAtrFileMatchingWithPLCDll(CString path) noexcept {
  return AtBoundary(false, [&] {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
      return false;
    }
    // The identity is the manufacturer and model codes; the protocol code is not compared.
    std::array<std::uint8_t, 3> identity{};
    const std::optional<UINT> got = file.Read(identity.data(), identity.size());
    return got && *got >= 2 && identity[0] == Plc_Mfg_Code && identity[1] == Plc_Model_Code;
  });
}

bool CreateAtrFileWithDefaultAttributes(CString path) noexcept {
  return AtBoundary(false, [&] {
    CPlcAttributes defaults;
    return defaults.Write(path);
  });
}
