#pragma once

#include <nettle/sha2.h>

#include <cstdint>
#include <span>
#include <string>

// SHA-256 over bytes given in pieces of any size, by nettle.
class Sha256 {
 public:
  Sha256();
  void Add(std::span<const std::uint8_t> bytes);
  // The digest in lower-case hex; the object is spent afterwards.
  std::string HexDigest();

 private:
  sha256_ctx context_{};
};
