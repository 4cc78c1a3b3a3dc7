/*
 * Mounts a small FUSE file system with one read-only file whose blocking reads are answered only
 * after a wait, and serves it from a forked child. The constructor opens the device, mounts and
 * forks; the child then loops in Run, which polls the device, answers the reads that have come due
 * and hands each new request to Answer. Answer only parks a blocking read in a list, so a single
 * thread keeps serving other requests while reads wait. The destructor ends the child before it
 * detaches the mount.
 */
#include "support/WaitingFile.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint64_t kRoot = FUSE_ROOT_ID;
constexpr std::uint64_t kStream = 2;
constexpr std::string_view kStreamName = "stream";
// What the kernel asks of a server's read of its requests; the replies are small.
constexpr std::size_t kRequestBuffer = 1U << 17U;

// Header and body go out in one writev because the device takes each write as one whole reply. The
// caller passes a positive errno, which the protocol wants negated: ENOENT (2) is sent as -2. The
// kernel matches the reply to its request by unique alone.
void Reply(int device, const fuse_in_header& request, int error, const void* body = nullptr,
           std::size_t size = 0) {
  fuse_out_header header{};
  header.len = static_cast<std::uint32_t>(sizeof header + size);
  header.error = -error;
  header.unique = request.unique;
  std::array<iovec, 2> parts{{{&header, sizeof header}, {const_cast<void*>(body), size}}};
  (void)::writev(device, parts.data(), size ? 2 : 1);
}

template <typename Body>
void ReplyWith(int device, const fuse_in_header& request, const Body& body) {
  Reply(device, request, 0, &body, sizeof body);
}

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kWait{10};

// A read of the stream that is answered once its time comes.
struct HeldRead {
  std::uint64_t unique;
  std::uint64_t offset;
  std::uint32_t size;
  Clock::time_point due;
};

class Server {
 public:
  Server(int device, const Bytes& content) : device_(device), content_(content) {}

  [[noreturn]] void Run();

 private:
  void Answer(const fuse_in_header& request, const char* body);
  void AnswerDueReads();
  int MillisecondsToNextDue() const;
  fuse_attr AttributesOf(std::uint64_t node) const;

  int device_;
  // Refers to the constructor argument of WaitingFile, which stays alive in the child because Run
  // never returns.
  const Bytes& content_;
  std::vector<char> buffer_ = std::vector<char>(kRequestBuffer);
  std::vector<HeldRead> held_;
};

fuse_attr Server::AttributesOf(std::uint64_t node) const {
  fuse_attr attributes{};
  attributes.ino = node;
  attributes.nlink = 1;
  attributes.mode = node == kRoot ? S_IFDIR | 0755 : S_IFREG | 0444;
  attributes.size = node == kRoot ? 0 : content_.size();
  attributes.blksize = 4096;
  return attributes;
}

void Server::Answer(const fuse_in_header& request, const char* body) {
  const int device = device_;
  switch (request.opcode) {
    case FUSE_INIT: {
      const auto& asked = *reinterpret_cast<const fuse_init_in*>(body);
      fuse_init_out init{};
      init.major = FUSE_KERNEL_VERSION;
      // The lower of the two minors, so that neither side uses what the other does not know.
      init.minor = std::min<std::uint32_t>(asked.minor, FUSE_KERNEL_MINOR_VERSION);
      init.max_readahead = asked.max_readahead;
      init.max_write = 4096;
      ReplyWith(device, request, init);
      return;
    }
    case FUSE_LOOKUP: {
      if (request.nodeid != kRoot || std::string_view(body) != kStreamName) {
        Reply(device, request, ENOENT);
        return;
      }
      // The validity times stay zero, so the kernel caches neither the name nor the attributes.
      fuse_entry_out entry{};
      entry.nodeid = kStream;
      entry.generation = 1;
      entry.attr = AttributesOf(kStream);
      ReplyWith(device, request, entry);
      return;
    }
    case FUSE_GETATTR: {
      fuse_attr_out attributes{};
      attributes.attr = AttributesOf(request.nodeid);
      ReplyWith(device, request, attributes);
      return;
    }
    case FUSE_OPEN: {
      const auto& asked = *reinterpret_cast<const fuse_open_in*>(body);
      if ((asked.flags & O_ACCMODE) != O_RDONLY) {
        Reply(device, request, EROFS);
        return;
      }
      fuse_open_out opened{};
      // Bypasses the page cache: otherwise readahead could fetch the content and later reads would
      // be served without reaching this server or waiting.
      opened.open_flags = FOPEN_DIRECT_IO;
      ReplyWith(device, request, opened);
      return;
    }
    case FUSE_READ: {
      const auto& asked = *reinterpret_cast<const fuse_read_in*>(body);
      // These are the descriptor's flags at the time of the read, not those of the open.
      if ((asked.flags & O_NONBLOCK) != 0) {
        Reply(device, request, EAGAIN);
      } else {
        held_.push_back({request.unique, asked.offset, asked.size, Clock::now() + kWait});
      }
      return;
    }
    case FUSE_OPENDIR:
      ReplyWith(device, request, fuse_open_out{});
      return;
    case FUSE_STATFS:
      ReplyWith(device, request, fuse_statfs_out{});
      return;
    // Success with an empty body; for READDIR that means the end of the folder, so a listing shows
    // nothing although a lookup finds the stream.
    case FUSE_READDIR:
    case FUSE_FLUSH:
    case FUSE_RELEASE:
    case FUSE_RELEASEDIR:
    case FUSE_ACCESS:
      Reply(device, request, 0);
      return;
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
      return;  // no answer is due
    default:
      Reply(device, request, ENOSYS);
  }
}

void Server::AnswerDueReads() {
  // One reading of the clock serves both passes. With a second one, a read coming due in between
  // would be erased unanswered.
  const Clock::time_point now = Clock::now();
  for (const HeldRead& read : held_) {
    if (read.due > now) {
      continue;
    }
    const std::uint64_t size = content_.size();
    // Clamped to the content: of 5 bytes, a read of 4096 at offset 3 gets 2, and one at offset 9
    // gets none, which is end of file.
    const auto from = static_cast<std::size_t>(std::min(read.offset, size));
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(read.size, size - from));
    fuse_in_header request{};
    request.unique = read.unique;
    Reply(device_, request, 0, content_.data() + from, count);
  }
  std::erase_if(held_, [now](const HeldRead& read) { return read.due <= now; });
}

// The timeout for poll: -1 waits without limit when no read is held. Rounding up (0.4 ms gives 1)
// keeps the loop from spinning just before the time, and an overdue read gives 0, as a negative
// number would wait for ever.
int Server::MillisecondsToNextDue() const {
  if (held_.empty()) {
    return -1;
  }
  const auto next = std::ranges::min(held_, {}, &HeldRead::due).due;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void Server::Run() {
  for (;;) {
    pollfd ready{device_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, MillisecondsToNextDue());
    // Done after every poll, also when a request is ready, so that a run of requests cannot hold
    // up due reads.
    AnswerDueReads();
    if (polled <= 0) {
      continue;
    }
    const ssize_t got = ::read(device_, buffer_.data(), buffer_.size());
    if (got < 0 && (errno == EINTR || errno == ENOENT || errno == EAGAIN)) {
      continue;  // ENOENT: the request was taken back
    }
    if (got < static_cast<ssize_t>(sizeof(fuse_in_header))) {
      ::_exit(0);  // unmounted
    }
    const auto& request = *reinterpret_cast<const fuse_in_header*>(buffer_.data());
    Answer(request, buffer_.data() + sizeof request);
  }
}

}  // namespace

WaitingFile::WaitingFile(const Bytes& content) {
  const int device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (device < 0) {
    unavailable_ = "cannot open /dev/fuse: " + std::string(std::strerror(errno));
    return;
  }
  // The mount takes the device by descriptor number, so it must be open first; rootmode is octal
  // for a folder.
  const std::string options =
      "fd=" + std::to_string(device) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
  if (::mount("waiting", mountPoint_.Root().c_str(), "fuse", MS_NOSUID | MS_NODEV,
              options.c_str()) != 0) {
    unavailable_ = "cannot mount a file system in user space: " + std::string(std::strerror(errno));
    ::close(device);
    return;
  }
  // Set before the fork, so that the destructor detaches the mount even when no server could be
  // started.
  mounted_ = true;
  server_ = ::fork();
  if (server_ == 0) {
    Server(device, content).Run();
  }
  ::close(device);  // the server's copy alone keeps the file system alive
  if (server_ < 0) {
    unavailable_ = "cannot start the server: " + std::string(std::strerror(errno));
  }
}

WaitingFile::~WaitingFile() {
  if (server_ > 0) {
    // With the server's end closed, every read still waiting on it fails.
    ::kill(server_, SIGKILL);
    ::waitpid(server_, nullptr, 0);
  }
  // Must happen here, as the scratch folder under the mount is removed after this body. A detach
  // succeeds even while files are still open.
  if (mounted_) {
    ::umount2(mountPoint_.Root().c_str(), MNT_DETACH);
  }
}
