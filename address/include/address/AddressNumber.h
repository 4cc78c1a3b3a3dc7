#pragma once

// How an address number (as typed, counted from 1) and the offset and bit of its compiled
// address stand to each other. A bit type counts bits: its offset is that of the number's
// 16-bit word and the bit the place within it. A word type counts words: its offset is the
// number less one, and its bit byte records the same place within 16, which the rebuild
// does not read.

#include <cstdint>

#include "gesnpx/address_map.h"
#include "gesnpx/records.h"

inline constexpr std::uint32_t kBitsPerWord = 16;

// For a known type.
constexpr CompiledAddress CompileNumber(std::uint8_t id, gesnpx::MEMORY_TYPE type,
                                        std::uint16_t number) {
  const std::uint32_t fromZero = number - 1u;
  const auto bit = static_cast<std::uint8_t>(fromZero % kBitsPerWord);
  // All ones for a word type, the bit's place cleared for a bit type, with no branch.
  const std::uint32_t wordStart =
      ~(kBitsPerWord - 1) | (std::uint32_t{gesnpx::kTypeRules[type].bitType} - 1);
  const auto offset = static_cast<std::uint16_t>(fromZero & wordStart);
  return {id, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(offset >> 8),
          static_cast<std::uint8_t>(offset & 0xFF), bit};
}

// Not cut to 16 bits: the top offsets with a bit are beyond every limit, not low numbers.
constexpr std::uint32_t NumberOf(const CompiledAddress& compiled) {
  const std::uint32_t offset = std::uint32_t{compiled.offsetHigh} << 8 | compiled.offsetLow;
  return offset + (gesnpx::IsBitType(compiled.type) ? compiled.bit : 0u) + 1;
}

static_assert(NumberOf(CompileNumber(3, 9, 100)) == 100 &&
              CompileNumber(3, 9, 100).offsetLow == 99);
static_assert(NumberOf(CompileNumber(255, 3, 17)) == 17 && CompileNumber(255, 3, 17).bit == 0);
static_assert(NumberOf(CompiledAddress{255, 0, 0xFF, 0xFF, 1}) == 65537);
