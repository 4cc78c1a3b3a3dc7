/*
 * Opens a path once, asks the descriptor what it stands for, and reads through that same
 * descriptor until the destructor closes it.
 */
#include "OpenedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

OpenedFile::OpenedFile(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
  if (descriptor_ < 0) {
    error_ = errno;
    return;
  }
  struct stat status {};
  // If fstat fails the file stays open, but counts as not regular, with size 0.
  if (::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
    regular_ = true;
    size_ = static_cast<std::uint64_t>(status.st_size);
  }
}

OpenedFile::~OpenedFile() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

ssize_t OpenedFile::Read(std::span<std::uint8_t> bytes) const {
  return ReadFully(descriptor_, bytes);
}

ssize_t ReadFully(int descriptor, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::read(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return -1;
    }
    if (count == 0) {
      break;
    }
    // After 60 of 100 bytes the next read asks for 40 at offset 60.
    done += static_cast<std::size_t>(count);
  }
  return static_cast<ssize_t>(done);
}
