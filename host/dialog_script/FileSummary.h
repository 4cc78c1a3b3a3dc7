#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What plchost settings tells of the file at a path: files of any size take a few blocks of
// memory, the digest standing for everything after the first bytes.
struct FileSummary {
  bool exists = false;  // a regular file is there
  std::uint64_t size = 0;
  std::optional<std::string> sha256;  // nothing when the file cannot be read
  std::vector<std::uint8_t> head;     // its first bytes, at most kShownBytes

  static constexpr std::size_t kShownBytes = 4096;

  bool operator==(const FileSummary&) const = default;
};

// The file at path, opened once and read up to the size that open reported, so that what is
// put at the path meanwhile or a file that grows is not read; an empty path names no file.
FileSummary Summarize(const std::string& path);
