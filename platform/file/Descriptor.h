#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "gesnpx/platform/file/FileSystem.h"

namespace gesnpx {
inline namespace v1 {

// Helpers of the file layer, internal to the platform library. Every call goes through the
// installed file system.

// Reads until count bytes arrived or the file ended; nothing on a read error.
std::optional<std::size_t> ReadAll(int descriptor, void* buffer, std::size_t count) noexcept;

// ReadAll from offset on, leaving the file's position alone.
std::optional<std::size_t> ReadAllAt(int descriptor, void* buffer, std::size_t count,
                                     FileOffset offset) noexcept;

// Writes every byte, however many calls the system needs; false on a write error.
bool WriteAll(int descriptor, const void* buffer, std::size_t count) noexcept;

// WriteAll at offset, leaving the file's position alone. Answers how many bytes reached the
// file: count, or fewer when an error stopped it.
std::size_t WriteAllAt(int descriptor, const void* buffer, std::size_t count,
                       FileOffset offset) noexcept;

// Closes a descriptor (none: -1) and leaves -1 in its place; false when the system reports an
// error, for a write may then be lost.
bool CloseDescriptor(int& descriptor) noexcept;

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { CloseDescriptor(descriptor_); }

  bool IsOpen() const noexcept { return descriptor_ >= 0; }
  int Get() const noexcept { return descriptor_; }
  int Release() noexcept { return std::exchange(descriptor_, -1); }
  void Reset(int descriptor) noexcept {
    CloseDescriptor(descriptor_);
    descriptor_ = descriptor;
  }
  bool Close() noexcept { return CloseDescriptor(descriptor_); }

 private:
  int descriptor_;
};

}  // namespace v1
}  // namespace gesnpx
