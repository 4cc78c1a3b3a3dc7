#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "gesnpx/atr_format.h"

namespace gesnpx {
inline namespace v1 {
class CKorrin;
}  // namespace v1
}  // namespace gesnpx
class CPlcAttributes;

// The bytes of one attributes file, built whole before anything is written.
struct AtrImage {
  std::array<std::uint8_t, atr::kLongestFile> bytes{};
  std::size_t size = 0;

  std::span<const std::uint8_t> View() const noexcept { return {bytes.data(), size}; }
};

// The file that record writes, its codes made by the helper library's conversions.
AtrImage EncodeAtrImage(const CPlcAttributes& record, const gesnpx::CKorrin& codes) noexcept;

// Takes back into record what a file holds. A file shorter than its header, with more than
// 16 ID records or shorter than its ID records gives false and leaves record unchanged.
bool DecodeAtrImage(std::span<const std::uint8_t> bytes, const gesnpx::CKorrin& codes,
                    CPlcAttributes& record);
