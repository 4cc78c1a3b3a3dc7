#pragma once

#include <array>
#include <ostream>
#include <string>

#include "support/ScratchFolder.h"

// What a path names when it is no regular file.
enum class NonRegularKind {
  kFolder,
  kFifo,            // no one has it open
  kFifoWithWriter,  // an open for reading would not wait, and a read would find bytes
  kSocket,
  kDevice,
};

inline constexpr std::array<NonRegularKind, 5> kNonRegularKinds{
    NonRegularKind::kFolder, NonRegularKind::kFifo, NonRegularKind::kFifoWithWriter,
    NonRegularKind::kSocket, NonRegularKind::kDevice};

const char* NonRegularKindName(NonRegularKind kind);
inline void PrintTo(NonRegularKind kind, std::ostream* out) {
  *out << NonRegularKindName(kind);
}

// A file of a kind, made in the folder (the device is /dev/null). A FIFO with a writer holds
// content, written through a descriptor kept open until this object goes.
class NonRegularFile {
 public:
  NonRegularFile(NonRegularKind kind, const ScratchFolder& folder, const Bytes& content);
  ~NonRegularFile();
  NonRegularFile(const NonRegularFile&) = delete;
  NonRegularFile& operator=(const NonRegularFile&) = delete;

  const std::string& Path() const noexcept { return path_; }
  // Takes what no one read of the content of a FIFO with a writer; empty for other kinds.
  Bytes Unread();

 private:
  std::string path_;
  int held_ = -1;  // the FIFO's writing end or the socket
};
