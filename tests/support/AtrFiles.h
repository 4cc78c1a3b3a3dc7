#pragma once

#include <cstddef>
#include <cstdint>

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

// A header that announces idCount records, followed by those records.
inline Bytes AtrFileWithIds(std::uint8_t idCount) {
  Bytes file = DefaultAtrFile();
  file[32] = static_cast<std::uint8_t>(20 + 9 * idCount);
  file[51] = idCount;
  for (std::size_t record = 0; record < idCount; ++record) {
    const Bytes bytes{static_cast<std::uint8_t>(record + 1),
                      'I',
                      'D',
                      static_cast<std::uint8_t>('A' + record),
                      0,
                      0,
                      0,
                      0,
                      0};
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  return file;
}
