#include "FileInUse.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Utf8.h"

namespace {

class Descriptor {
 public:
  explicit Descriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const noexcept { return descriptor_; }

 private:
  int descriptor_;
};

// The first other process that /proc/locks names as holding a lock on the file of status that
// keeps out what is given. A line is "ID: CLASS MODE TYPE PID MAJOR:MINOR:INODE START END",
// the device's numbers in hexadecimal of at least two digits; a waiter's line has "->" after
// its ID and holds nothing.
pid_t HolderInProcLocks(const struct stat& status, KeptOut what) {
  std::array<char, 64> file{};
  std::snprintf(file.data(), file.size(), "%02x:%02x:%llu", major(status.st_dev),
                minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string id;
    std::string lockClass;
    std::string mode;
    std::string type;
    long pid = 0;
    std::string where;
    if (!(fields >> id >> lockClass) || lockClass == "->" ||
        !(fields >> mode >> type >> pid >> where)) {
      continue;
    }
    const bool keepsOut = what == KeptOut::kSave || type == "WRITE";
    if (where == file.data() && keepsOut && pid > 0 && pid != ::getpid()) {
      return static_cast<pid_t>(pid);
    }
  }
  return 0;
}

}  // namespace

std::optional<FileInUse> FindFileInUse(const std::string& path, KeptOut what) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  const bool save = what == KeptOut::kSave;
  // This descriptor's own flock goes with it.
  bool held =
      ::flock(file.Get(), (save ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  FileInUse inUse;
  struct flock record {};
  record.l_type = save ? F_WRLCK : F_RDLCK;
  record.l_whence = SEEK_SET;  // from the start, length 0: the whole file
  if (::fcntl(file.Get(), F_OFD_GETLK, &record) == 0 && record.l_type != F_UNLCK) {
    held = true;
    if (record.l_pid > 0) {
      inUse.holder = record.l_pid;
    }
  }
  if (!held) {
    return std::nullopt;
  }
  if (inUse.holder == 0) {
    inUse.holder = HolderInProcLocks(status, what);
  }
  return inUse;
}

std::string InUseText(const std::string& path, const FileInUse& inUse) {
  return PrintableUtf8(path) + " is in use by another program" +
         (inUse.holder > 0 ? ": process " + std::to_string(inUse.holder) + " holds a lock on it"
                           : ", which holds a lock on it");
}
