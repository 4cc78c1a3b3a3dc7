#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/ScopedInstall.h"
#include "gesnpx/platform/file/FileStatus.h"

// The platform's own, not installed: what the libraries offer hosts leaves it out, and only the
// tests' build of the platform (platform_testing, which defines GESNPX_FILE_SYSTEM_SEAM) offers
// it, so that they can put a file system of their own under the module.
#ifdef GESNPX_FILE_SYSTEM_SEAM
#define GESNPX_FILE_SYSTEM_API GESNPX_API
#else
#define GESNPX_FILE_SYSTEM_API GESNPX_INTERNAL
#endif

namespace gesnpx {
inline namespace v1 {

// The system calls of the file layer. CFile and SaveFileSafely make every call through the
// installed instance, so that a test can make any one of them fail. This base class is the
// real system; each operation answers as the call of the same name does (-1 and errno on
// failure), with the fixed-width types above for the system's off_t, struct stat, mode_t, uid_t
// and gid_t. A call added here is forwarded by the contained instance in FileSystem.cpp too.
class GESNPX_FILE_SYSTEM_API FileSystem {
 public:
  FileSystem() = default;
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;
  virtual ~FileSystem();

  // Paths are taken relative to the open folder given first, or to the current folder for
  // AT_FDCWD, as the *at calls of the system take them.
  virtual int OpenAt(int folder, const char* path, int flags, std::uint32_t mode);
  virtual int StatAt(int folder, const char* path, FileStatus* status, int flags);
  virtual ssize_t ReadlinkAt(int folder, const char* path, char* buffer, std::size_t size);
  // Whether this process, with its effective ids, may write the file.
  virtual int WriteAccessAt(int folder, const char* path);
  // Renames a file within one folder.
  virtual int RenameAt(int folder, const char* from, const char* to);
  virtual int UnlinkAt(int folder, const char* path);
  // The names in an open folder, "." and ".." left out; -1 when it cannot be listed.
  virtual int ListAt(int folder, std::vector<std::string>& names);

  virtual ssize_t Read(int descriptor, void* buffer, std::size_t count);
  virtual ssize_t Write(int descriptor, const void* buffer, std::size_t count);
  virtual ssize_t Pread(int descriptor, void* buffer, std::size_t count, FileOffset offset);
  virtual ssize_t Pwrite(int descriptor, const void* buffer, std::size_t count, FileOffset offset);
  virtual int Ftruncate(int descriptor, FileOffset length);
  virtual int Fsync(int descriptor);
  virtual int Close(int descriptor);
  virtual int Fstat(int descriptor, FileStatus* status);
  virtual int Fchmod(int descriptor, std::uint32_t mode);
  virtual int Fchown(int descriptor, std::uint32_t owner, std::uint32_t group);
  virtual int Fcntl(int descriptor, int command, int argument);
  virtual int Flock(int descriptor, int operation);
  // Whether a record lock (fcntl's, of a process or of an open file) that another holder has
  // on the open file conflicts with one of type (F_RDLCK or F_WRLCK) over the whole file: 1 when
  // one does, 0 when none does, as F_OFD_GETLK tells; -1 and errno when the system cannot tell.
  virtual int RecordLockConflict(int descriptor, int type);

  // The extended attributes of an open file, as flistxattr, fgetxattr and fsetxattr (flags 0)
  // take them.
  virtual ssize_t ListXattr(int descriptor, char* names, std::size_t size);
  virtual ssize_t GetXattr(int descriptor, const char* name, void* value, std::size_t size);
  virtual int SetXattr(int descriptor, const char* name, const void* value, std::size_t size);
  // Gives the open file to the POSIX access ACL of the open file from, entry for entry; 0 also
  // where the file system keeps no ACLs, -1 and errno when to could not be given it.
  virtual int CopyAccessAcl(int from, int to);
};

// Installs a file system (nullptr: the real one) and returns the one it replaces.
// [ui-thread], before or after any module is loaded.
GESNPX_FILE_SYSTEM_API FileSystem* InstallFileSystem(FileSystem* system) noexcept;

using ScopedFileSystem = ScopedInstall<FileSystem, &InstallFileSystem>;

}  // namespace v1
}  // namespace gesnpx
