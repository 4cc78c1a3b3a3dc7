// The attributes file entry points; the file work is the attributes subsystem's.
#include "attributes/AtrFileCheck.h"
#include "attributes/PlcAttributes.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/file/CFile.h"
#include "module/Identity.h"

bool IsAtrFileExist(CString path) noexcept {
  return Contained(false, [&] {
    CFile file;
    CFileException error;
    // A file that another program keeps locked opened all the same; only its lock was not had.
    return file.Open(path, CFile::modeRead, &error) ||
           error.m_cause == CFileException::sharingViolation;
  });
}

bool IsAtrFileMatchingWithPLCDll(CString path) noexcept {
  return Contained(false,
                   [&] { return FindAtrFile(path, ThisDriver()) == AtrFileFound::kThisDriver; });
}

bool CreateAtrFileWithDefaultAttributes(CString path) noexcept {
  return Contained(false, [&] {
    CPlcAttributes defaults;
    return defaults.Write(path);
  });
}
