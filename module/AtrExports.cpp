// The attributes file entry points; the file work is the attributes subsystem's. Each refuses
// a call on another thread than the user-interface thread.
#include "attributes/AtrFileCheck.h"
#include "attributes/PlcAttributes.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/window/WindowBackend.h"
#include "module/Identity.h"

bool IsAtrFileExist(CString path) noexcept {
  return OnUserInterfaceThread("IsAtrFileExist") && Contained(false, [&] {
           CFile file;
           CFileException error;
           // A file that another program keeps locked opened all the same; only its lock was
           // not had.
           return file.Open(path, CFile::modeRead, &error) ||
                  error.m_cause == CFileException::sharingViolation;
         });
}

bool IsAtrFileMatchingWithPLCDll(CString path) noexcept {
  return OnUserInterfaceThread("IsAtrFileMatchingWithPLCDll") && Contained(false, [&] {
           return FindAtrFile(path, ThisDriver()) == AtrFileFound::kThisDriver;
         });
}

bool CreateAtrFileWithDefaultAttributes(CString path) noexcept {
  return OnUserInterfaceThread("CreateAtrFileWithDefaultAttributes") && Contained(false, [&] {
           CPlcAttributes defaults;
           return defaults.Write(path);
         });
}
