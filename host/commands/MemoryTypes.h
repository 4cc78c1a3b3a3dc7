#pragma once

// The PLC's memory types as plchost tells a person of them, from the driver's published memory
// map.

#include <array>
#include <cstdint>
#include <string_view>

#include "gesnpx/address_map.h"

struct MemoryTypeName {
  std::string_view letters;
  std::string_view name;  // what the memory holds for the program
};

inline constexpr auto kMemoryTypeNames = std::to_array<MemoryTypeName>({
    {"I", "discrete inputs"},
    {"Q", "discrete outputs"},
    {"G", "global data bits"},
    {"M", "internal bits"},
    {"T", "temporary bits"},
    {"S", "system status bits"},
    {"SA", "system status bits, group A"},
    {"SB", "system status bits, group B"},
    {"SC", "system status bits, group C"},
    {"R", "registers"},
    {"AI", "analog inputs"},
    {"AQ", "analog outputs"},
});

constexpr bool NamesMatchTheMap() {
  if (kMemoryTypeNames.size() != gesnpx::kMemoryMap.size()) {
    return false;
  }
  for (std::size_t type = 0; type < gesnpx::kMemoryMap.size(); ++type) {
    if (kMemoryTypeNames[type].letters != gesnpx::kMemoryMap[type].letters) {
      return false;
    }
  }
  return true;
}
static_assert(NamesMatchTheMap(), "one name for each type of the memory map, in its order");

// The numbers an access to a type takes: first to last, every step-th.
struct NumberRange {
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t step;
};

constexpr NumberRange RangeOf(gesnpx::MEMORY_TYPE type, bool bitAccess) {
  const bool byBytes = gesnpx::IsBitType(type) && !bitAccess;
  return {1, gesnpx::UpperLimit(type, bitAccess), byBytes ? gesnpx::kBitsPerByte : 1};
}

constexpr std::string_view Holds(gesnpx::MEMORY_TYPE type) {
  return gesnpx::IsBitType(type) ? "bits" : "16-bit words";
}
