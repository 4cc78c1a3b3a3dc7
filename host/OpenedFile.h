#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

// A file opened once for reading and what that descriptor says it is, so that everything read
// comes from what the path named at the open, whatever is put there later. The open waits for
// no writer of a FIFO and takes no terminal.
class OpenedFile {
 public:
  explicit OpenedFile(const std::string& path);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  bool IsOpen() const noexcept { return descriptor_ >= 0; }
  int OpenError() const noexcept { return error_; }  // errno of a failed open
  bool IsRegular() const noexcept { return regular_; }
  // The size the descriptor reported at the open: what a regular file is read up to.
  std::uint64_t Size() const noexcept { return size_; }

  // Reads up to bytes.size() bytes; the count read, 0 at the end, -1 on an error (errno).
  ssize_t Read(std::span<std::uint8_t> bytes) const;

 private:
  int descriptor_ = -1;
  int error_ = 0;
  bool regular_ = false;
  std::uint64_t size_ = 0;
};

// Reads from a descriptor into bytes until they are full or the input ends, a read
// interrupted by a signal tried again; the count read, or -1 on an error (errno).
ssize_t ReadFully(int descriptor, std::span<std::uint8_t> bytes);
