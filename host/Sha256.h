#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// SHA-256 (FIPS 180-4) over bytes given in pieces of any size. Where the processor has the
// SHA extensions it compresses with them, several times faster than the portable code.
class Sha256 {
 public:
  enum class Engine { kFastest, kPortable };

  explicit Sha256(Engine engine = Engine::kFastest);
  void Add(std::span<const std::uint8_t> bytes);
  // The digest in lower-case hex; the object is spent afterwards.
  std::string HexDigest();

  // Compresses count blocks of 64 bytes into state.
  using Compression = void (*)(std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks,
                               std::size_t count);

 private:
  Compression compress_;

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;  // bytes added
};
