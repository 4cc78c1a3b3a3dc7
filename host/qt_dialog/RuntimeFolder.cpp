#include "qt_dialog/RuntimeFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kPrefix = "plchost-runtime-";
constexpr std::string_view kPattern = "plchost-runtime-XXXXXX";
// A run writes this file into its folder as soon as it holds the folder's lock, naming the
// folder's own device and inode: a user's folder of the same name has no such file, and a copy
// of a run's folder names another folder's inode, so neither is ever taken for a run's.
constexpr std::string_view kMarkerName = ".plchost-runtime";
constexpr std::size_t kLongestMarker = 64;
// The folders inside that Qt and the session bus make are a few levels deep at most.
constexpr int kDeepest = 16;

// The signals whose default ends the process without a fault of its own; a crash leaves the
// folder to the next run.
constexpr std::array kEndingSignals{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGABRT};

// The run's folder, kept where a signal handler can reach it: a descriptor of the folder it
// stands in, its name there, and the folder's own, which holds the lock.
struct LiveFolder {
  int parent = -1;
  int self = -1;
  std::array<char, kPattern.size() + 1> name{};
};
constinit LiveFolder live;
constinit std::array<bool, kEndingSignals.size()> caught{};

bool RemoveFolder(int parent, const char* name, int depth);

// A file or link, or a folder with what it holds; a file system that gives no types says which
// is a folder by refusing to unlink it.
bool RemoveEntry(int folder, const char* name, unsigned char type, int depth) {
  if (type != DT_DIR && ::unlinkat(folder, name, 0) == 0) {
    return true;
  }
  return depth > 0 && (type == DT_DIR || errno == EISDIR) && RemoveFolder(folder, name, depth - 1);
}

// Empties a folder, then removes it, with system calls only, so that a signal handler may do
// it; links are removed, never followed. Whether the folder is gone.
bool RemoveFolder(int parent, const char* name, int depth) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    alignas(dirent64) std::array<char, 2048> entries;
    bool removed = true;
    // Entries removed while the folder is read may hide others, so it is read again until a
    // reading removes nothing.
    while (removed) {
      removed = false;
      ::lseek(folder, 0, SEEK_SET);
      for (ssize_t got; (got = ::getdents64(folder, entries.data(), entries.size())) > 0;) {
        for (ssize_t at = 0; at < got;) {
          const auto* entry = reinterpret_cast<const dirent64*>(entries.data() + at);
          at += entry->d_reclen;
          const std::string_view entryName(entry->d_name);
          if (entryName == "." || entryName == "..") {
            continue;
          }
          removed = RemoveEntry(folder, entry->d_name, entry->d_type, depth) || removed;
        }
      }
    }
    ::close(folder);
  }
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void RemoveLiveFolder() {
  if (live.parent >= 0) {
    static_cast<void>(RemoveFolder(live.parent, live.name.data(), kDeepest));
  }
}

void RemoveThenEnd(int signal) {
  RemoveLiveFolder();
  struct sigaction ending {};
  ending.sa_handler = SIG_DFL;
  ::sigaction(signal, &ending, nullptr);
  // Blocked while this handler runs, it ends the process as it would have once the handler returns.
  ::raise(signal);
}

void CatchEndingSignals() {
  struct sigaction handler {};
  handler.sa_handler = &RemoveThenEnd;
  sigemptyset(&handler.sa_mask);
  for (const int signal : kEndingSignals) {
    sigaddset(&handler.sa_mask, signal);
  }
  for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
    struct sigaction before {};
    // A signal that the process ignores, or that its host handles, stays as it is.
    caught[index] = ::sigaction(kEndingSignals[index], nullptr, &before) == 0 &&
                    before.sa_handler == SIG_DFL &&
                    ::sigaction(kEndingSignals[index], &handler, nullptr) == 0;
  }
}

void ReleaseEndingSignals() {
  struct sigaction ending {};
  ending.sa_handler = SIG_DFL;
  for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
    if (std::exchange(caught[index], false)) {
      ::sigaction(kEndingSignals[index], &ending, nullptr);
    }
  }
}

std::string MarkerText(const struct stat& folder) {
  return "plchost runtime folder " + std::to_string(folder.st_dev) + ":" +
         std::to_string(folder.st_ino) + "\n";
}

void WriteMarker(int self) {
  struct stat status {};
  const int marker = ::fstat(self, &status) == 0
                         ? ::openat(self, kMarkerName.data(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                         : -1;
  if (marker < 0) {
    return;  // the run goes on; only a crash would leave its folder, for good
  }
  const std::string text = MarkerText(status);
  // A short write leaves a marker that names no folder, which no later run takes for this one's.
  [[maybe_unused]] const ssize_t written = ::write(marker, text.data(), text.size());
  ::close(marker);
}

// Whether the folder open at self, of the given status, holds the marker that a run wrote for
// this very folder: a regular file of this user's with the folder's device and inode.
bool IsMarkedAsARuns(int self, const struct stat& status) {
  const int marker =
      ::openat(self, kMarkerName.data(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (marker < 0) {
    return false;
  }
  struct stat markerStatus {};
  std::array<char, kLongestMarker> held{};
  const bool regular = ::fstat(marker, &markerStatus) == 0 && S_ISREG(markerStatus.st_mode) &&
                       markerStatus.st_uid == ::geteuid();
  const ssize_t got = regular ? ::read(marker, held.data(), held.size()) : -1;
  ::close(marker);
  return got > 0 &&
         std::string_view(held.data(), static_cast<std::size_t>(got)) == MarkerText(status);
}

// The folder the run's folder is made in: TMPDIR, or /tmp where TMPDIR is unset or names no
// folder, as the C library's temporary files fall back; otherwise Qt would make its own
// runtime folder beside a missing TMPDIR's, at the root.
int OpenTemporaryFolder(std::string& path) {
  for (const char* candidate : std::array<const char*, 2>{std::getenv("TMPDIR"), "/tmp"}) {
    if (candidate && *candidate) {
      const int folder = ::open(candidate, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder >= 0) {
        path = candidate;
        return folder;
      }
    }
  }
  return -1;
}

struct CloseFolder {
  void operator()(DIR* folder) const noexcept { ::closedir(folder); }
};

// Removes the folders of runs that ended without removing theirs: this user's, named as ours
// are and marked as a run's, that no live run holds the lock of. The marker is read before the
// lock is tried, so that a folder still being made, not yet marked, is never locked here.
void RemoveAbandoned(int parent) {
  const int listed = ::dup(parent);
  const std::unique_ptr<DIR, CloseFolder> folders(listed >= 0 ? ::fdopendir(listed) : nullptr);
  if (!folders) {
    if (listed >= 0) {
      ::close(listed);
    }
    return;
  }
  while (const dirent* entry = ::readdir(folders.get())) {
    const std::string_view name(entry->d_name);
    if (name.size() != kPattern.size() || !name.starts_with(kPrefix)) {
      continue;
    }
    const int folder =
        ::openat(parent, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
      continue;
    }
    struct stat status {};
    if (::fstat(folder, &status) == 0 && status.st_uid == ::geteuid() &&
        IsMarkedAsARuns(folder, status) && ::flock(folder, LOCK_EX | LOCK_NB) == 0) {
      static_cast<void>(RemoveFolder(parent, entry->d_name, kDeepest));
    }
    ::close(folder);
  }
}

// Whether the name still stands for the folder open at self.
bool StillThere(int parent, const char* name, int self) {
  struct stat named {};
  struct stat opened {};
  return ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(self, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void RemoveAtExit() {
  RemoveLiveFolder();
}

}  // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder() {
  if (const char* given = std::getenv("XDG_RUNTIME_DIR"); given && *given) {
    return;
  }
  std::string parentPath;
  const int parent = OpenTemporaryFolder(parentPath);
  if (parent < 0) {
    return;
  }
  RemoveAbandoned(parent);
  // No other run locks or removes the new folder before its marker is written, which is done
  // once this run holds the lock.
  std::string path = parentPath + "/" + std::string(kPattern);
  const char* name = path.c_str() + path.size() - kPattern.size();
  const int self = ::mkdtemp(path.data())  // mode 0700, as the folder must be
                       ? ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                       : -1;
  if (self < 0 || ::flock(self, LOCK_EX | LOCK_NB) != 0 || !StillThere(parent, name, self)) {
    if (self >= 0) {
      ::close(self);
    }
    ::close(parent);
    return;
  }
  WriteMarker(self);
  std::memcpy(live.name.data(), name, kPattern.size() + 1);
  live.self = self;
  live.parent = parent;
  ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  made_ = true;
  static const bool atExit = std::atexit(&RemoveAtExit) == 0;
  static_cast<void>(atExit);
  CatchEndingSignals();
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
  if (!made_) {
    return;
  }
  ReleaseEndingSignals();
  ::unsetenv("XDG_RUNTIME_DIR");
  RemoveLiveFolder();
  ::close(std::exchange(live.self, -1));
  ::close(std::exchange(live.parent, -1));
}
