#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

// A folder of the benchmark's own in memory (tmpfs), so that the disk does not hide the work
// measured; removed with everything in it at the end.
class MemoryFolder {
 public:
  MemoryFolder() {
    std::string name = "/dev/shm/gesnpx-bench-XXXXXX";
    if (!::mkdtemp(name.data())) {
      throw std::runtime_error("no folder in /dev/shm");
    }
    root_ = name;
  }
  ~MemoryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;

  std::string Path(const char* name) const { return (root_ / name).string(); }
  std::string Root() const { return root_.string(); }

  // Writes a file of the folder and answers its path.
  std::string Write(const char* name, std::span<const char> bytes) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return path;
  }

 private:
  std::filesystem::path root_;
};

// The attributes file that a record just constructed writes.
inline std::string WriteDefaultAtrFile(const MemoryFolder& folder) {
  char file[52]{2, 4};
  file[32] = 20;
  file[42] = 3;
  file[44] = 1;
  file[49] = 30;
  return folder.Write("link.atr", file);
}
