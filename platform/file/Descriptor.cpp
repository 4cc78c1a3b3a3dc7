#include "file/Descriptor.h"

#include <cerrno>

#include "file/CurrentFileSystem.h"
#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Calls transfer(done) until count bytes went through, it answers 0 (the end of the file) or an
// error other than an interruption; failed tells which of the last two stopped it.
template <typename Transfer>
std::size_t TransferAll(std::size_t count, bool& failed, Transfer transfer) {
  std::size_t done = 0;
  failed = false;
  while (done < count) {
    const ssize_t moved = transfer(done);
    if (moved < 0 && errno == EINTR) {
      continue;
    }
    if (moved <= 0) {
      failed = moved < 0;
      break;
    }
    done += static_cast<std::size_t>(moved);
  }
  return done;
}

FileOffset At(FileOffset offset, std::size_t done) {
  return offset + static_cast<FileOffset>(done);
}

}  // namespace

std::optional<std::size_t> ReadAll(int descriptor, void* buffer, std::size_t count) noexcept {
  auto* bytes = static_cast<char*>(buffer);
  bool failed = false;
  const std::size_t done = TransferAll(count, failed, [&](std::size_t at) {
    return CurrentFileSystem().Read(descriptor, bytes + at, count - at);
  });
  return failed ? std::nullopt : std::optional(done);
}

std::optional<std::size_t> ReadAllAt(int descriptor, void* buffer, std::size_t count,
                                     FileOffset offset) noexcept {
  auto* bytes = static_cast<char*>(buffer);
  bool failed = false;
  const std::size_t done = TransferAll(count, failed, [&](std::size_t at) {
    return CurrentFileSystem().Pread(descriptor, bytes + at, count - at, At(offset, at));
  });
  return failed ? std::nullopt : std::optional(done);
}

bool WriteAll(int descriptor, const void* buffer, std::size_t count) noexcept {
  const auto* bytes = static_cast<const char*>(buffer);
  bool failed = false;
  return TransferAll(count, failed, [&](std::size_t at) {
           return CurrentFileSystem().Write(descriptor, bytes + at, count - at);
         }) == count;
}

std::size_t WriteAllAt(int descriptor, const void* buffer, std::size_t count,
                       FileOffset offset) noexcept {
  const auto* bytes = static_cast<const char*>(buffer);
  bool failed = false;
  return TransferAll(count, failed, [&](std::size_t at) {
    return CurrentFileSystem().Pwrite(descriptor, bytes + at, count - at, At(offset, at));
  });
}

bool CloseDescriptor(int& descriptor) noexcept {
  if (descriptor < 0) {
    return true;
  }
  // The descriptor is gone whatever close answers; closing it again could close another file.
  return CurrentFileSystem().Close(std::exchange(descriptor, -1)) == 0;
}

}  // namespace v1
}  // namespace gesnpx
