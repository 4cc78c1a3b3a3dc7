#include "file/InPlaceSave.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "file/Descriptor.h"
#include "file/NewFile.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// The old bytes past the new image's end, which the cut takes away, are kept in memory up to
// this length, and beyond it in a file beside that has no name.
constexpr FileOffset kLongestTailInMemory = FileOffset{1} << 20;
constexpr std::size_t kChunk = std::size_t{64} << 10;

using Chunk = std::array<BYTE, kChunk>;

bool IsZero(std::span<const BYTE> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](BYTE byte) { return byte == 0; });
}

// Copies length bytes from offset from in one file to offset to in another, through one
// chunk of memory. A chunk of zeros is not written: the copy goes where the bytes are zeros
// already (a file just extended), so a sparse file stays sparse.
bool Copy(int from, FileOffset fromAt, int to, FileOffset toAt, FileOffset length, Chunk& chunk) {
  for (FileOffset done = 0; done < length;) {
    const std::size_t count = static_cast<std::size_t>(
        std::min<FileOffset>(length - done, static_cast<FileOffset>(kChunk)));
    const std::optional<std::size_t> got = ReadAllAt(from, chunk.data(), count, fromAt + done);
    if (got != count) {
      return false;
    }
    const std::span<const BYTE> bytes(chunk.data(), count);
    if (!IsZero(bytes) && WriteAllAt(to, bytes.data(), count, toAt + done) != count) {
      return false;
    }
    done += static_cast<FileOffset>(count);
  }
  return true;
}

// What a failed save in place must put back: the old bytes that the new image overwrites,
// in memory (no more than the image itself), the old length, and the old bytes past the new
// image's end, which its cut takes away.
class OldBytes {
 public:
  bool Keep(FileSystem& system, const SaveTarget& target, int file, FileOffset length,
            std::size_t imageLength) {
    length_ = length;
    head_.resize(static_cast<std::size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(length), imageLength)));
    if (ReadAllAt(file, head_.data(), head_.size(), 0) != head_.size()) {
      return false;
    }
    tailStart_ = static_cast<FileOffset>(head_.size());
    const FileOffset tail = length - tailStart_;
    if (tail <= kLongestTailInMemory) {
      tail_.resize(static_cast<std::size_t>(tail));
      return ReadAllAt(file, tail_.data(), tail_.size(), tailStart_) == tail_.size();
    }
    // A file of our name beside, given up at once: the name goes, and a leftover of a save
    // killed before that is removed as any other.
    NewFile made;
    if (!CreateNewFile(system, target, made)) {
      return false;
    }
    system.UnlinkAt(target.folder.Get(), made.name.c_str());
    kept_.Reset(made.file.Release());
    return system.Ftruncate(kept_.Get(), tail) == 0 &&
           Copy(file, tailStart_, kept_.Get(), 0, tail, chunk_);
  }

  // Puts the old bytes back: the first changed bytes of the head, and, once the image was
  // written whole and so may have been cut, the old length and the tail.
  bool Restore(FileSystem& system, int file, std::size_t changed, bool cut) {
    changed = std::min(changed, head_.size());
    if (WriteAllAt(file, head_.data(), changed, 0) != changed ||
        system.Ftruncate(file, length_) != 0) {
      return false;
    }
    if (cut && !kept_.IsOpen()) {
      if (WriteAllAt(file, tail_.data(), tail_.size(), tailStart_) != tail_.size()) {
        return false;
      }
    } else if (cut && !Copy(kept_.Get(), 0, file, tailStart_, length_ - tailStart_, chunk_)) {
      return false;
    }
    return system.Fsync(file) == 0;
  }

 private:
  FileOffset length_ = 0;
  std::vector<BYTE> head_;
  FileOffset tailStart_ = 0;
  std::vector<BYTE> tail_;  // in memory, or
  Descriptor kept_{-1};     // in the file beside
  Chunk chunk_{};
};

}  // namespace

bool SaveInPlace(FileSystem& system, const SaveTarget& target, const OpenTarget& opened,
                 std::span<const BYTE> bytes) {
  // The lock is held since before the file was looked at, so its length is that of now.
  FileStatus status;
  if (opened.access != O_RDWR || system.Fstat(opened.file.Get(), &status) != 0 ||
      !S_ISREG(status.mode) || status.size < 0) {
    return false;
  }
  const int file = opened.file.Get();
  const auto old = std::make_unique<OldBytes>();
  if (!old->Keep(system, target, file, status.size, bytes.size())) {
    return false;
  }
  // No cut before the write: until the write fails, the bytes not yet reached are the old ones.
  const std::size_t reached = WriteAllAt(file, bytes.data(), bytes.size(), 0);
  if (reached == bytes.size() &&
      system.Ftruncate(file, static_cast<FileOffset>(bytes.size())) == 0 &&
      system.Fsync(file) == 0) {
    return true;  // the bytes are on the disk; closing cannot lose them any more
  }
  old->Restore(system, file, reached, reached == bytes.size());
  return false;
}

}  // namespace v1
}  // namespace gesnpx
