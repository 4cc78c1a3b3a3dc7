#pragma once

// What the fuzzers of plchost settings share: a file to run on, made from the default file
// before each run, and the pieces of an input as command-line arguments.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The attributes file of the runs, the default file that plchost atr create writes.
struct SettingsFile {
  std::string path;
  std::vector<std::uint8_t> start;

  SettingsFile();
  // The file as a run starts from it.
  void Reset() const;
};

const SettingsFile& TheSettingsFile();

// The input cut at its NUL bytes, which no command-line argument holds: at most most pieces.
std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size, std::size_t most);
