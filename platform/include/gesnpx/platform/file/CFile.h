#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <optional>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"

namespace gesnpx {
inline namespace v1 {

// Why an open failed, for a caller of CFile::Open that asks; the framework's name, though
// nothing is thrown.
struct CFileException {
  enum Cause : int {
    none,
    generic,       // any other reason: no permission, an I/O error, no regular file, …
    fileNotFound,  // nothing at the path
    // The file is there, but another program kept it locked for as long as the open waits.
    sharingViolation = 11,
  };
  int m_cause = none;
  long m_lOsError = 0;  // the system's error number, 0 for none
};

// The framework's file: one file opened, read or written and closed within one operation.
// Failures come back as results, never as exceptions.
class GESNPX_API CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeCreate = 0x1000,
  };

  CFile() noexcept = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();  // closes a file still open

  // modeRead opens an existing file for reading; modeCreate | modeWrite creates the file, or
  // empties an existing one, for writing. Only a regular file opens: a folder, a FIFO, a
  // socket or a device gives false at once, never waiting for another party. Any other mode,
  // or a file already open in this object, gives false. When it fails, error (if given) tells
  // why. A file opened for reading holds a shared advisory lock (flock) until it is closed;
  // the open waits while a save writes the file, which holds the exclusive one, so a read
  // never sees it half written. A file that another holder keeps under an exclusive flock or
  // a write lock of fcntl for about a second does not open (sharingViolation, EWOULDBLOCK).
  // The file that a FileHold of this process holds at path is read under the hold, with no
  // lock of its own.
  bool Open(LPCSTR path, UINT openFlags, CFileException* error = nullptr) noexcept;

  // Reads up to count bytes, fewer only where the file ends; nothing on a read error, such as
  // a file that has nothing to give yet (EAGAIN), whose read would wait for another party.
  std::optional<UINT> Read(void* buffer, UINT count) noexcept;
  // Writes all count bytes; false on a write error.
  bool Write(const void* buffer, UINT count) noexcept;
  // Makes what was written reach the disk.
  bool Flush() noexcept;
  // False when the system reports an error as it closes (a write may be lost).
  bool Close() noexcept;

  bool IsOpen() const noexcept { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
