#include "platform/file/Descriptor.h"

#include <cerrno>

#include "platform/file/FileSystem.h"

std::optional<std::size_t> ReadAll(int descriptor, void* buffer, std::size_t count) noexcept {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = CurrentFileSystem().Read(descriptor, bytes + done, count - done);
    if (got == 0) {
      break;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool WriteAll(int descriptor, const void* buffer, std::size_t count) noexcept {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = CurrentFileSystem().Write(descriptor, bytes + done, count - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool CloseDescriptor(int& descriptor) noexcept {
  if (descriptor < 0) {
    return true;
  }
  // The descriptor is gone whatever close answers; closing it again could close another file.
  return CurrentFileSystem().Close(std::exchange(descriptor, -1)) == 0;
}
