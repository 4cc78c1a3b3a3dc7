#include "dialog_script/FileSummary.h"

#include <sys/stat.h>

#include <algorithm>
#include <span>

#include "OpenedFile.h"
#include "Sha256.h"

FileSummary Summarize(const std::string& path) {
  FileSummary summary;
  if (path.empty()) {
    return summary;
  }
  const OpenedFile file(path);
  if (!file.IsOpen()) {
    // A file that is there but cannot be read: its size, and nothing of it read.
    struct stat status {};
    summary.exists = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    summary.size = summary.exists ? static_cast<std::uint64_t>(status.st_size) : 0;
    return summary;
  }
  summary.exists = file.IsRegular();
  if (!summary.exists) {
    return summary;
  }
  // Up to the size the open reported: a file that grows meanwhile is not read without end.
  Sha256 digest;
  std::vector<std::uint8_t> block(std::size_t{1} << 16);
  std::uint64_t read = 0;
  while (read < file.Size()) {
    const auto most =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), file.Size() - read));
    const ssize_t count = file.Read(std::span(block.data(), most));
    if (count < 0) {
      summary.size = file.Size();
      summary.head.clear();
      return summary;
    }
    if (count == 0) {
      break;
    }
    const std::span<const std::uint8_t> bytes(block.data(), static_cast<std::size_t>(count));
    digest.Add(bytes);
    const std::size_t shown =
        std::min(bytes.size(), FileSummary::kShownBytes - summary.head.size());
    summary.head.insert(summary.head.end(), bytes.begin(),
                        bytes.begin() + static_cast<std::ptrdiff_t>(shown));
    read += bytes.size();
  }
  summary.size = read;  // less than reported, should the file have shrunk since
  summary.sha256 = digest.HexDigest();
  return summary;
}
