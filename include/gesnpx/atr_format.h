#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/FrameworkNames.h"

// The layout of an attributes file (.atr): a 52-byte header, then one 9-byte record for each
// stored ID string. Shared by the module's reader and writer and by any host that decodes the
// bytes itself.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace gesnpx::atr {

inline constexpr std::size_t kHeaderSize = 52;
inline constexpr std::size_t kIdRecordSize = 9;
inline constexpr std::size_t kTextFieldSize = 8;  // characters, NUL-filled when shorter
inline constexpr std::size_t kMostIds = 16;
inline constexpr std::size_t kReservedSize = 29;

// Offsets in the header.
inline constexpr std::size_t kMfgCode = 0;
inline constexpr std::size_t kModelCode = 1;
inline constexpr std::size_t kProtocolCode = 2;
inline constexpr std::size_t kReserved = 3;
inline constexpr std::size_t kLength = 32;  // u16 little-endian: bytes from here to the end
inline constexpr std::size_t kDefaultId = 34;
inline constexpr std::size_t kBaudRate = 42;
inline constexpr std::size_t kParity = 43;
inline constexpr std::size_t kDataBits = 44;  // before the stop bits, unlike the record
inline constexpr std::size_t kStopBits = 45;
inline constexpr std::size_t kLineType = 46;
inline constexpr std::size_t kRtsControl = 47;
inline constexpr std::size_t kCtsRequired = 48;
inline constexpr std::size_t kTimeout = 49;
inline constexpr std::size_t kPollTime = 50;
inline constexpr std::size_t kIdCount = 51;

// Offsets in an ID record.
inline constexpr std::size_t kIdSlot = 0;
inline constexpr std::size_t kIdText = 1;

constexpr std::size_t IdRecordOffset(std::size_t index) {
  return kHeaderSize + kIdRecordSize * index;
}

constexpr std::size_t FileSize(std::size_t idCount) {
  return IdRecordOffset(idCount);
}

// The value of the length word for a file with idCount ID records.
constexpr std::uint16_t LengthWord(std::size_t idCount) {
  return static_cast<std::uint16_t>(FileSize(idCount) - kLength);
}

inline constexpr std::size_t kLongestFile = FileSize(kMostIds);

// How many ID records the file holds, or nothing when it is not complete: shorter than its
// header, announcing more ID records than the format allows, or shorter than the records it
// announces. Bytes after the last record are not looked at.
constexpr std::optional<std::size_t> CompleteIdCount(std::span<const std::uint8_t> file) noexcept {
  if (file.size() < kHeaderSize) {
    return std::nullopt;
  }
  const std::size_t count = file[kIdCount];
  if (count > kMostIds || file.size() < FileSize(count)) {
    return std::nullopt;
  }
  return count;
}

// A text field as the module reads it: the characters before the first NUL, all of the field
// when it holds none. field points at the field's first byte.
inline std::string_view TextOfField(const std::uint8_t* field) noexcept {
  const std::string_view whole(reinterpret_cast<const char*>(field), kTextFieldSize);
  return whole.substr(0, whole.find('\0'));
}

static_assert(kIdCount + 1 == kHeaderSize);
static_assert(kReserved + kReservedSize == kLength);
static_assert(kDefaultId + kTextFieldSize == kBaudRate);
static_assert(kIdText + kTextFieldSize == kIdRecordSize);
static_assert(LengthWord(0) == 20 && LengthWord(kMostIds) == 164 && kLongestFile == 196);

}  // namespace gesnpx::atr

#include "gesnpx/platform/base/HostMacrosBack.h"
