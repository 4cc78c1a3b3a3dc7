#include "gesnpx/platform/file/CFile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <array>
#include <cerrno>

#include "file/CurrentFileSystem.h"
#include "file/Descriptor.h"
#include "file/FileLock.h"
#include "file/HoldAccess.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

namespace {

struct OpenMode {
  UINT flags;
  int system;
};

// The modes the module opens files with, and the system's flags for each.
constexpr std::array<OpenMode, 2> kOpenModes{{
    {CFile::modeRead, O_RDONLY},
    {CFile::modeCreate | CFile::modeWrite, O_WRONLY | O_CREAT | O_TRUNC},
}};

constexpr mode_t kNewFileMode = 0666;  // less the process's umask

// Tells a caller that asks why an open failed (systemError: errno, 0 when the system opened
// what the file object refuses) and answers false.
bool Refused(CFileException* error, int systemError, int cause = CFileException::generic) noexcept {
  if (error) {
    error->m_cause = systemError == ENOENT ? CFileException::fileNotFound : cause;
    error->m_lOsError = systemError;
  }
  return false;
}

}  // namespace

CFile::~CFile() {
  CloseDescriptor(descriptor_);
}

bool CFile::Open(LPCSTR path, UINT openFlags, CFileException* error) noexcept {
  if (IsOpen() || !path) {
    return Refused(error, 0);
  }
  for (const OpenMode& mode : kOpenModes) {
    if (mode.flags != openFlags) {
      continue;
    }
    // Opening a FIFO or a device can wait for another party; without waiting, what opened is
    // then refused unless it is a regular file. The descriptor stays non-blocking: a file on a
    // disk ignores that, and a regular-looking file that reads like a stream (/proc/kmsg, a
    // file system in user space) answers "would block" instead of waiting for ever.
    FileSystem& system = CurrentFileSystem();
    Descriptor opened(system.OpenAt(AT_FDCWD, path, mode.system | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                                    kNewFileMode));
    FileStatus status;
    if (!opened.IsOpen() || system.Fstat(opened.Get(), &status) != 0) {
      return Refused(error, errno);
    }
    if (!S_ISREG(status.mode)) {
      return Refused(error, 0);
    }
    // A reader waits for a save, which holds the exclusive lock, and holds a save off until it
    // closes, so that it never sees a file half written. A file that another program keeps
    // locked for longer does not open: it is in use, which says nothing of what it holds. A
    // file that this process holds is read under its hold.
    const FileHold* hold = HoldAccess::OnPath(path);
    if (mode.flags == modeRead && !(hold && HoldAccess::Holds(*hold, status)) &&
        TakeLock(system, opened.Get(), LOCK_SH) == LockTaken::kBusy) {
      return Refused(error, errno, CFileException::sharingViolation);
    }
    descriptor_ = opened.Release();
    return true;
  }
  return Refused(error, 0);
}

std::optional<UINT> CFile::Read(void* buffer, UINT count) noexcept {
  const std::optional<std::size_t> got = ReadAll(descriptor_, buffer, count);
  if (!got) {
    return std::nullopt;
  }
  return static_cast<UINT>(*got);
}

bool CFile::Write(const void* buffer, UINT count) noexcept {
  return WriteAll(descriptor_, buffer, count);
}

bool CFile::Flush() noexcept {
  return CurrentFileSystem().Fsync(descriptor_) == 0;
}

bool CFile::Close() noexcept {
  return CloseDescriptor(descriptor_);
}

}  // namespace v1
}  // namespace gesnpx
