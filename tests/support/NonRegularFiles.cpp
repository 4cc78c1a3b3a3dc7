/*
 * Makes one path of a chosen non-regular kind for a test to try. The FIFO with a writer and the
 * socket keep a descriptor in held_ until destruction; the other kinds leave it at -1. Unread uses
 * that descriptor to show how much of the FIFO's content was left alone.
 */
#include "support/NonRegularFiles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

const char* NonRegularKindName(NonRegularKind kind) {
  // The order must match NonRegularKind. The names also serve as file names in the scratch folder.
  static constexpr std::array<const char*, kNonRegularKinds.size()> kNames{
      "Folder", "Fifo", "FifoWithWriter", "Socket", "Device"};
  return kNames[static_cast<std::size_t>(kind)];
}

namespace {

int BoundSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its terminator: where sun_path has 108 bytes, 107 characters fit and
  // 108 are refused.
  if (path.size() >= sizeof(address.sun_path)) {
    throw std::runtime_error("socket path too long: " + path);
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0 ||
      ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    throw std::runtime_error("cannot bind a socket at " + path);
  }
  return socket;
}

}  // namespace

NonRegularFile::NonRegularFile(NonRegularKind kind, const ScratchFolder& folder,
                               const Bytes& content)
    : path_(kind == NonRegularKind::kDevice ? "/dev/null" : folder.Path(NonRegularKindName(kind))) {
  switch (kind) {
    case NonRegularKind::kFolder:
      std::filesystem::create_directory(path_);
      break;
    case NonRegularKind::kFifo:
    case NonRegularKind::kFifoWithWriter:
      if (::mkfifo(path_.c_str(), 0666) != 0) {
        throw std::runtime_error("cannot make a FIFO at " + path_);
      }
      if (kind == NonRegularKind::kFifoWithWriter) {
        // Open for both ends, the FIFO opens at once and keeps what is written.
        held_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // The descriptor does not block, so content larger than the FIFO can hold gives a short or
        // failed write and an exception, not a hang.
        if (held_ < 0 || ::write(held_, content.data(), content.size()) !=
                             static_cast<ssize_t>(content.size())) {
          throw std::runtime_error("cannot fill the FIFO at " + path_);
        }
      }
      break;
    case NonRegularKind::kSocket:
      held_ = BoundSocket(path_);
      break;
    // The device is already there, so nothing is made.
    case NonRegularKind::kDevice:
      break;
  }
}

NonRegularFile::~NonRegularFile() {
  if (held_ >= 0) {
    ::close(held_);
  }
}

Bytes NonRegularFile::Unread() {
  struct stat status {};
  // A socket is held as well, so the type is checked before reading.
  if (held_ < 0 || ::fstat(held_, &status) != 0 || !S_ISFIFO(status.st_mode)) {
    return {};
  }
  Bytes unread(64 * 1024);
  // Reading takes the bytes out, so a second call returns nothing new. On an empty FIFO the read
  // fails at once, because the descriptor does not block, and the result is empty.
  const ssize_t got = ::read(held_, unread.data(), unread.size());
  unread.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return unread;
}
