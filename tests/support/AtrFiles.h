#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchFolder.h"

// The file that a record just constructed writes.
inline Bytes DefaultAtrFile() {
  Bytes file(52, 0);
  file[0] = 2;
  file[1] = 4;
  file[32] = 20;
  file[42] = 3;  // BAUD_ENUM 3
  file[44] = 1;  // DATA_ENUM 1
  file[49] = 30;
  return file;
}

// An attributes file of this driver with the given ID records (slot, text) after the header.
inline Bytes AtrFileWith(std::vector<std::pair<std::uint8_t, std::string>> ids) {
  Bytes file = DefaultAtrFile();
  file[32] = static_cast<std::uint8_t>(20 + 9 * ids.size());
  file[51] = static_cast<std::uint8_t>(ids.size());
  for (const auto& [slot, text] : ids) {
    Bytes record(9, 0);
    record[0] = slot;
    std::copy(text.begin(), text.end(), record.begin() + 1);
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

// A file with idCount ID records: slots 1, 2, … holding "IDA", "IDB", …
inline Bytes AtrFileWithIds(std::uint8_t idCount) {
  std::vector<std::pair<std::uint8_t, std::string>> ids;
  for (std::uint8_t record = 0; record < idCount; ++record) {
    ids.emplace_back(static_cast<std::uint8_t>(record + 1),
                     std::string("ID") + static_cast<char>('A' + record));
  }
  return AtrFileWith(std::move(ids));
}

// Header offsets that tests change.
inline constexpr std::size_t kDefaultIdAt = 34;
inline constexpr std::size_t kBaudAt = 42;
inline constexpr std::size_t kParityAt = 43;
inline constexpr std::size_t kStopBitsAt = 45;
inline constexpr std::size_t kTimeoutAt = 49;
inline constexpr std::size_t kPollAt = 50;
