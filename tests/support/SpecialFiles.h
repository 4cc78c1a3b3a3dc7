#pragma once

#include <array>
#include <ostream>
#include <string>

#include "support/ScratchFolder.h"

// What a path names when it is no regular file.
enum class SpecialKind {
  kFolder,
  kFifo,            // no one has it open
  kFifoWithWriter,  // an open for reading would not wait, and a read would find bytes
  kSocket,
  kDevice,
};

inline constexpr std::array<SpecialKind, 5> kSpecialKinds{
    SpecialKind::kFolder, SpecialKind::kFifo, SpecialKind::kFifoWithWriter, SpecialKind::kSocket,
    SpecialKind::kDevice};

const char* SpecialKindName(SpecialKind kind);
inline void PrintTo(SpecialKind kind, std::ostream* out) {
  *out << SpecialKindName(kind);
}

// A file of a kind, made in the folder (the device is /dev/null). A FIFO with a writer holds
// content, written through a descriptor kept open until this object goes.
class SpecialFile {
 public:
  SpecialFile(SpecialKind kind, const ScratchFolder& folder, const Bytes& content);
  ~SpecialFile();
  SpecialFile(const SpecialFile&) = delete;
  SpecialFile& operator=(const SpecialFile&) = delete;

  const std::string& Path() const noexcept { return path_; }
  // Takes what no one read of the content of a FIFO with a writer; empty for other kinds.
  Bytes Unread();

 private:
  std::string path_;
  int held_ = -1;  // the FIFO's writing end or the socket
};
