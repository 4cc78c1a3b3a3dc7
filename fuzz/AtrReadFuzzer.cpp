// Reads arbitrary bytes as an attributes file. The read succeeds exactly for a complete file;
// otherwise it shows one message and changes nothing. What a read took in saves to exactly the
// bytes its ID records need, and that file reads back to the same record and saves the same.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "attributes/PlcAttributes.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "support/MessageRecorder.h"

namespace {

// Files live in memory, in a folder of this run's own.
class Folder {
 public:
  Folder() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string name = (base / "gesnpx-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
      __builtin_trap();
    }
    root_ = name;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string Path(const char* name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

void Require(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

std::vector<std::uint8_t> Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool SameSettings(const CPlcAttributes& left, const CPlcAttributes& right) {
  if (left.baudRate != right.baudRate || left.parity != right.parity ||
      left.stopBits != right.stopBits || left.timeout != right.timeout ||
      left.pollTime != right.pollTime || left.idCount != right.idCount ||
      !(left.defaultId == right.defaultId)) {
    return false;
  }
  for (std::size_t index = 0; index < left.idCount; ++index) {
    if (left.idIndex[index] != right.idIndex[index] ||
        !(left.idText[index] == right.idText[index])) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  static MessageRecorder messages;
  static ScopedMessagePresenter presenter(messages);
  messages.Clear();

  const std::string input = folder.Path("input.atr");
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const bool complete = atr::CompleteIdCount({data, size}).has_value();

  CPlcAttributes record;
  const CPlcAttributes untouched;
  const bool read = record.Read(CString(input.c_str()));
  Require(read == complete);
  Require(messages.Messages().size() == (read ? 0u : 1u));
  if (!read) {
    Require(SameSettings(record, untouched));
    return 0;
  }

  const std::string saved = folder.Path("saved.atr");
  Require(record.Write(CString(saved.c_str())));
  const std::vector<std::uint8_t> first = Contents(saved);
  Require(first.size() == atr::FileSize(record.idCount));

  CPlcAttributes again;
  Require(again.Read(CString(saved.c_str())));
  Require(SameSettings(again, record));
  Require(again.Write(CString(saved.c_str())));
  Require(Contents(saved) == first);
  return 0;
}
