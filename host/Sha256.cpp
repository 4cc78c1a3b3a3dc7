/*
 * Feeds pieces of bytes into one nettle context, then turns its digest into 64 lower-case hex
 * characters.
 */
#include "Sha256.h"

#include <array>
#include <string_view>

Sha256::Sha256() {
  sha256_init(&context_);
}

void Sha256::Add(std::span<const std::uint8_t> bytes) {
  sha256_update(&context_, bytes.size(), bytes.data());
}

std::string Sha256::HexDigest() {
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context_, digest.size(), digest.data());
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (const std::uint8_t byte : digest) {
    // High half first: 0xA7 gives 'a', then '7'.
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  return hex;
}
