/*
 * Gives the file layer its calls to the operating system and lets another implementation stand in
 * for them. The base class methods are the real system: thin calls that keep the -1 and errno
 * convention, with more work only for listing a folder, probing record locks and copying ACLs.
 * CurrentFileSystem picks between that real object and a wrapper, depending on whether
 * InstallFileSystem has set the shared pointer. The wrapper forwards to the installed object and
 * turns its exceptions into failures, so callers have one kind of error to check.
 */
#include "gesnpx/platform/file/FileSystem.h"
#include "file/CurrentFileSystem.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <type_traits>

#if PLATFORM_WITH_LIBACL
#include <sys/acl.h>
#endif

// The system's calls take the 64-bit offsets of FileOffset in every build of the platform.
static_assert(sizeof(off_t) == sizeof(FileOffset));

namespace gesnpx {
inline namespace v1 {

namespace {

constinit FileSystem realSystem;
// Null means that the real system is in use. The pointer does not own its object, which must
// outlive its installation, and nothing synchronizes it, so a change must not overlap calls on
// other threads.
constinit FileSystem* installed = nullptr;

// A call of the installed file system that throws answers as a failing system call, -1 with
// EIO, for the file layer calls it from frames that cannot pass an exception on.
template <typename Call>
auto Contained(Call call) noexcept -> decltype(call()) {
  // The -1 converts to the call's own return type, int or ssize_t, so a forwarded call must return
  // a signed type in which -1 means failure.
  try {
    return call();
  } catch (...) {
    errno = EIO;
    return -1;
  }
}

// What the file layer goes through while a file system is installed: every call of the
// installed one, contained. A call added to FileSystem needs its line here, or it would reach
// the real system past the installed one.
class ContainedFileSystem final : public FileSystem {
 public:
  int OpenAt(int folder, const char* path, int flags, std::uint32_t mode) override {
    // The pointer is read when the call is made, not when the caller obtained its reference, so a
    // reference kept across an install reaches the newly installed object.
    return Contained([&] { return installed->OpenAt(folder, path, flags, mode); });
  }
  int StatAt(int folder, const char* path, FileStatus* status, int flags) override {
    return Contained([&] { return installed->StatAt(folder, path, status, flags); });
  }
  ssize_t ReadlinkAt(int folder, const char* path, char* buffer, std::size_t size) override {
    return Contained([&] { return installed->ReadlinkAt(folder, path, buffer, size); });
  }
  int WriteAccessAt(int folder, const char* path) override {
    return Contained([&] { return installed->WriteAccessAt(folder, path); });
  }
  int RenameAt(int folder, const char* from, const char* to) override {
    return Contained([&] { return installed->RenameAt(folder, from, to); });
  }
  int UnlinkAt(int folder, const char* path) override {
    return Contained([&] { return installed->UnlinkAt(folder, path); });
  }
  int ListAt(int folder, std::vector<std::string>& names) override {
    // An exception part way can leave names already appended, so a caller must not take the vector
    // for a full listing unless the result is 0.
    return Contained([&] { return installed->ListAt(folder, names); });
  }
  ssize_t Read(int descriptor, void* buffer, std::size_t count) override {
    return Contained([&] { return installed->Read(descriptor, buffer, count); });
  }
  ssize_t Write(int descriptor, const void* buffer, std::size_t count) override {
    return Contained([&] { return installed->Write(descriptor, buffer, count); });
  }
  ssize_t Pread(int descriptor, void* buffer, std::size_t count, FileOffset offset) override {
    return Contained([&] { return installed->Pread(descriptor, buffer, count, offset); });
  }
  ssize_t Pwrite(int descriptor, const void* buffer, std::size_t count,
                 FileOffset offset) override {
    return Contained([&] { return installed->Pwrite(descriptor, buffer, count, offset); });
  }
  int Ftruncate(int descriptor, FileOffset length) override {
    return Contained([&] { return installed->Ftruncate(descriptor, length); });
  }
  int Fsync(int descriptor) override {
    return Contained([&] { return installed->Fsync(descriptor); });
  }
  int Close(int descriptor) override {
    return Contained([&] { return installed->Close(descriptor); });
  }
  int Fstat(int descriptor, FileStatus* status) override {
    return Contained([&] { return installed->Fstat(descriptor, status); });
  }
  int Fchmod(int descriptor, std::uint32_t mode) override {
    return Contained([&] { return installed->Fchmod(descriptor, mode); });
  }
  int Fchown(int descriptor, std::uint32_t owner, std::uint32_t group) override {
    return Contained([&] { return installed->Fchown(descriptor, owner, group); });
  }
  int Fcntl(int descriptor, int command, int argument) override {
    return Contained([&] { return installed->Fcntl(descriptor, command, argument); });
  }
  int Flock(int descriptor, int operation) override {
    return Contained([&] { return installed->Flock(descriptor, operation); });
  }
  int RecordLockConflict(int descriptor, int type) override {
    // An exception gives -1, which stays distinct from both real answers, 0 for no conflict and 1
    // for a conflict.
    return Contained([&] { return installed->RecordLockConflict(descriptor, type); });
  }
  ssize_t ListXattr(int descriptor, char* names, std::size_t size) override {
    return Contained([&] { return installed->ListXattr(descriptor, names, size); });
  }
  ssize_t GetXattr(int descriptor, const char* name, void* value, std::size_t size) override {
    return Contained([&] { return installed->GetXattr(descriptor, name, value, size); });
  }
  int SetXattr(int descriptor, const char* name, const void* value, std::size_t size) override {
    return Contained([&] { return installed->SetXattr(descriptor, name, value, size); });
  }
  int CopyAccessAcl(int from, int to) override {
    return Contained([&] { return installed->CopyAccessAcl(from, to); });
  }
};

ContainedFileSystem contained;

}  // namespace

FileSystem::~FileSystem() = default;

int FileSystem::OpenAt(int folder, const char* path, int flags, std::uint32_t mode) {
  return ::openat(folder, path, flags, static_cast<mode_t>(mode));
}

int FileSystem::StatAt(int folder, const char* path, FileStatus* status, int flags) {
  struct stat system {};
  const int result = ::fstatat(folder, path, &system, flags);
  // On failure the caller's status keeps what it held before, so it must not be read unless the
  // result is 0.
  if (result == 0) {
    *status = StatusOf(system);
  }
  return result;
}

ssize_t FileSystem::ReadlinkAt(int folder, const char* path, char* buffer, std::size_t size) {
  // The system adds no terminating null, and a result equal to size may be a link cut short.
  return ::readlinkat(folder, path, buffer, size);
}

int FileSystem::WriteAccessAt(int folder, const char* path) {
  // AT_EACCESS asks for the effective user and group, the identity that a later open would use,
  // and so agrees with the geteuid test made before a save.
  return ::faccessat(folder, path, W_OK, AT_EACCESS);
}

int FileSystem::RenameAt(int folder, const char* from, const char* to) {
  // One folder serves both names, so the rename stays within a directory and replaces an existing
  // target in one step.
  return ::renameat(folder, from, folder, to);
}

int FileSystem::UnlinkAt(int folder, const char* path) {
  return ::unlinkat(folder, path, 0);
}

int FileSystem::ListAt(int folder, std::vector<std::string>& names) {
  // Opening "." gives a separate open file with its own read position. A duplicate of folder would
  // share its position, and closing the listing must leave the caller's descriptor open.
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) {
    return -1;
  }
  // From here a successful listing owns the descriptor, and closedir closes it on every return. If
  // fdopendir fails, the pointer is null, its deleter does not run, and the descriptor has to be
  // closed by hand.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listed), &::closedir);
  if (!listing) {
    ::close(listed);
    return -1;
  }
  for (;;) {
    errno = 0;  // the only way to tell the end of the listing from an error
    const dirent* entry = ::readdir(listing.get());
    if (!entry) {
      return errno == 0 ? 0 : -1;
    }
    // This view points into the entry, which the next readdir may overwrite; appending to names
    // makes the copy that lasts.
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") {
      names.emplace_back(name);
    }
  }
}

ssize_t FileSystem::Read(int descriptor, void* buffer, std::size_t count) {
  // This is a single system call, so a short count or an interruption comes back to the caller as
  // it is.
  return ::read(descriptor, buffer, count);
}

ssize_t FileSystem::Write(int descriptor, const void* buffer, std::size_t count) {
  return ::write(descriptor, buffer, count);
}

ssize_t FileSystem::Pread(int descriptor, void* buffer, std::size_t count, FileOffset offset) {
  return ::pread(descriptor, buffer, count, static_cast<off_t>(offset));
}

ssize_t FileSystem::Pwrite(int descriptor, const void* buffer, std::size_t count,
                           FileOffset offset) {
  return ::pwrite(descriptor, buffer, count, static_cast<off_t>(offset));
}

int FileSystem::Ftruncate(int descriptor, FileOffset length) {
  return ::ftruncate(descriptor, static_cast<off_t>(length));
}

int FileSystem::Fsync(int descriptor) {
  return ::fsync(descriptor);
}

int FileSystem::Close(int descriptor) {
  return ::close(descriptor);
}

int FileSystem::Fstat(int descriptor, FileStatus* status) {
  struct stat system {};
  const int result = ::fstat(descriptor, &system);
  if (result == 0) {
    *status = StatusOf(system);
  }
  return result;
}

int FileSystem::Fchmod(int descriptor, std::uint32_t mode) {
  return ::fchmod(descriptor, static_cast<mode_t>(mode));
}

int FileSystem::Fchown(int descriptor, std::uint32_t owner, std::uint32_t group) {
  // An id of 0xffffffff becomes -1 here, which the system takes as leaving that owner or group
  // unchanged.
  return ::fchown(descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}

int FileSystem::Fcntl(int descriptor, int command, int argument) {
  // The argument is an int, so commands that need a pointer to a structure do not fit; the record
  // lock probe has its own method for that reason.
  return ::fcntl(descriptor, command, argument);
}

int FileSystem::Flock(int descriptor, int operation) {
  // The lock belongs to the open file, not to the descriptor number. This is what lets a new
  // file's duplicate descriptor keep the lock after the first one is closed.
  return ::flock(descriptor, operation);
}

int FileSystem::RecordLockConflict(int descriptor, int type) {
  // Zeroing matters beyond the range: the system refuses this command unless l_pid is 0.
  struct flock probe {};
  probe.l_type = static_cast<short>(type);
  probe.l_whence = SEEK_SET;  // from the start, length 0: the whole file
  if (::fcntl(descriptor, F_OFD_GETLK, &probe) != 0) {
    return -1;
  }
  // The probe takes no lock. The system sets l_type to F_UNLCK if the lock could be had, and
  // otherwise describes a lock in the way: asking for F_RDLCK gives 0 beside another holder's read
  // lock, but 1 beside its write lock.
  return probe.l_type == F_UNLCK ? 0 : 1;
}

ssize_t FileSystem::ListXattr(int descriptor, char* names, std::size_t size) {
  return ::flistxattr(descriptor, names, size);
}

ssize_t FileSystem::GetXattr(int descriptor, const char* name, void* value, std::size_t size) {
  return ::fgetxattr(descriptor, name, value, size);
}

int FileSystem::SetXattr(int descriptor, const char* name, const void* value, std::size_t size) {
  // Flags of 0 create the attribute or replace its value, so one that the file already has is no
  // error.
  return ::fsetxattr(descriptor, name, value, size, 0);
}

#if PLATFORM_WITH_LIBACL

int FileSystem::CopyAccessAcl(int from, int to) {
  // A file without ACL entries of its own gives the ACL of its permission bits, which takes
  // away any that to was given by its folder.
  const std::unique_ptr<std::remove_pointer_t<acl_t>, int (*)(void*)> acl(::acl_get_fd(from),
                                                                          &::acl_free);
  if (!acl) {
    // A source whose file system has no ACLs has nothing to copy, which counts as success; any
    // other failure to read must be reported, or the copy would lose access rules unnoticed.
    return errno == ENOTSUP ? 0 : -1;
  }
  return ::acl_set_fd(to, acl.get());
}

#else

// Without libacl the ACL is copied as the extended attribute that the system keeps it in.
int FileSystem::CopyAccessAcl(int from, int to) {
  static constexpr const char* kAccessAcl = "system.posix_acl_access";
  // A size of 0 asks only for the length. The tests below rely on the errno of this call, so no
  // other call may come between.
  const ssize_t size = ::fgetxattr(from, kAccessAcl, nullptr, 0);
  if (size < 0 && errno == ENODATA) {
    // The permission bits are the whole ACL; entries that to was given by its folder go.
    return ::fremovexattr(to, kAccessAcl) == 0 || errno == ENODATA ? 0 : -1;
  }
  if (size < 0) {
    return errno == ENOTSUP ? 0 : -1;
  }
  // The attribute may change between the two reads. If it grew, the second read fails and so does
  // the copy; if it shrank, say from 44 bytes to 28, only the 28 bytes read are written.
  std::vector<char> value(static_cast<std::size_t>(size));
  const ssize_t got = ::fgetxattr(from, kAccessAcl, value.data(), value.size());
  return got < 0 ? -1 : ::fsetxattr(to, kAccessAcl, value.data(), static_cast<std::size_t>(got), 0);
}

#endif

FileSystem& CurrentFileSystem() noexcept {
  // The choice is made at this call: a reference to the real system kept by a caller does not
  // follow a later install, while one to the wrapper does and must not be used once null is
  // installed.
  return installed ? static_cast<FileSystem&>(contained) : realSystem;
}

FileSystem* InstallFileSystem(FileSystem* system) noexcept {
  // The answer lets a caller put the earlier state back: passing it in again restores that object,
  // or the real system if it is null.
  FileSystem* previous = installed;
  // The contained one stands for what is installed already; installing it changes nothing.
  if (system != &contained) {
    // A caller may hand back the wrapper that CurrentFileSystem returned. Stored here, it would
    // forward each call to itself without end.
    installed = system;
  }
  return previous;
}

}  // namespace v1
}  // namespace gesnpx
