/*
 * Answers the host's questions about an attributes file and writes a default one, each body run
 * inside AtBoundary.
 */
#include "attributes/AtrFileCheck.h"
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
    // A missing or unreadable file gives false too, just as another driver's codes do.
    return FindAtrFile(path, {Plc_Mfg_Code, Plc_Model_Code}) == AtrFileFound::kThisDriver;
  });
}

bool CreateAtrFileWithDefaultAttributes(CString path) noexcept {
  return AtBoundary(false, [&] {
    CPlcAttributes defaults;
    return defaults.Write(path);
  });
}
