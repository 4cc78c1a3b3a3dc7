#pragma once

#include <optional>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"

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
  // or a file already open in this object, gives false.
  bool Open(LPCSTR path, UINT openFlags) noexcept;

  // Reads up to count bytes, fewer only where the file ends; nothing on a read error.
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
