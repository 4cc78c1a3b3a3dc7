/*
 * Computes SHA-256 by running whole 64-byte blocks through a compression function picked once, in
 * the constructor. Add passes whole blocks straight from the caller's memory and keeps a remainder
 * of under 64 bytes in pending_, which the next Add fills first. HexDigest sends the padding
 * through Add as well, so it changes the state and must come last. Both compression functions take
 * and leave the state as the words a to h in order, which makes them interchangeable.
 */
#include "Sha256.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

constexpr std::array<std::uint32_t, 64> kRound{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

void CompressOne(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t i = 0; i < 16; ++i) {
    w[i] = BigEndian(block + 4 * i);
  }
  // Word 16, the first one derived, comes from words 0, 1, 9 and 14.
  for (std::size_t i = 16; i < 64; ++i) {
    const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  auto [a, b, c, d, e, f, g, h] = state;
  for (std::size_t i = 0; i < 64; ++i) {
    const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                             ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    const std::uint32_t t2 =
        (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // Shifted from h back to a, so that each word takes its neighbour's old value; e needs d
    // before c replaces it.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::array<std::uint32_t, 8> added{a, b, c, d, e, f, g, h};
  for (std::size_t i = 0; i < state.size(); ++i) {
    state[i] += added[i];
  }
}

void CompressPortable(std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks,
                      std::size_t count) {
  for (std::size_t block = 0; block < count; ++block) {
    CompressOne(state, blocks + 64 * block);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The SHA extensions keep the state as the halves ABEF and CDGH and take two rounds a call.
__attribute__((target("sha,sse4.1"))) void CompressWithShaExtensions(
    std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks, std::size_t count) {
  // Message words are big-endian, so this mask reverses the bytes within each 32-bit lane.
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  const __m128i dcba =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
  const __m128i hgfe =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
  // Top lane first, the shuffles left c d a b and e f g h; joined here they give a b e f and c d g
  // h, the order the round instruction works on.
  __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
  __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
  for (std::size_t block = 0; block < count; ++block) {
    const std::uint8_t* data = blocks + 64 * block;
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i words[4]{};  // the last sixteen words of the schedule; std::array drops the alignment
    for (std::size_t group = 0; group < 16; ++group) {
      __m128i& next = words[group % 4];
      if (group < 4) {
        next = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteOrder);
      } else {
        // next still holds the four words from sixteen back. In group 4 these are words 0 to 3:
        // msg1 adds the s0 terms, the alignr picks words 9 to 12 for w[i - 7], and msg2 adds the
        // s1 terms, for which words 18 and 19 need the new words 16 and 17.
        const __m128i& last = words[(group + 3) % 4];
        const __m128i mixed = _mm_add_epi32(_mm_sha256msg1_epu32(next, words[(group + 1) % 4]),
                                            _mm_alignr_epi8(last, words[(group + 2) % 4], 4));
        next = _mm_sha256msg2_epu32(mixed, last);
      }
      __m128i message = _mm_add_epi32(
          next, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * group])));
      // The result is the new ABEF, and the old ABEF serves as the new CDGH. The two variables
      // thus swap roles here, and the second call swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      // The instruction reads only the two low lanes, so the upper two words move down for the
      // next two rounds.
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  // Undoes the lane order from before the loop, so that state again holds a to h in memory order.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

Sha256::Compression Fastest() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  const bool sse41 = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSE4_1);
  // Leaf 7 reports the SHA extensions; SSE4.1 is required too, as the function compiled for both
  // uses its blend.
  if (sse41 && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA)) {
    return &CompressWithShaExtensions;
  }
#endif
  return &CompressPortable;
}

}  // namespace

Sha256::Sha256(Engine engine)
    : compress_(engine == Engine::kPortable ? &CompressPortable : Fastest()), state_(kInitial) {}

void Sha256::Add(std::span<const std::uint8_t> bytes) {
  length_ += bytes.size();
  if (pendingSize_ > 0) {
    // With 10 bytes pending, a piece of 100 gives 54 to fill the block, and the other 46 become
    // the new remainder.
    const std::size_t taken = std::min(bytes.size(), pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, bytes.data(), taken);
    pendingSize_ += taken;
    bytes = bytes.subspan(taken);
    if (pendingSize_ < pending_.size()) {
      return;
    }
    compress_(state_, pending_.data(), 1);
    pendingSize_ = 0;
  }
  const std::size_t blocks = bytes.size() / pending_.size();
  // blocks may be 0, which leaves the state as it was.
  compress_(state_, bytes.data(), blocks);
  bytes = bytes.subspan(blocks * pending_.size());
  std::memcpy(pending_.data(), bytes.data(), bytes.size());
  pendingSize_ = bytes.size();
}

std::string Sha256::HexDigest() {
  // Taken before the padding goes through Add, which raises length_ too.
  const std::uint64_t bits = length_ * 8;
  std::array<std::uint8_t, 72> padding{0x80};
  // Counts the 0x80 byte as well, and places the length so that it ends a block. With 3 bytes
  // pending it is 53, and 53 + 8 fills the block; with 60 pending the length no longer fits, so 60
  // + 8 runs on to the end of a second block. The most is 64, at 56 pending, hence the 72 bytes of
  // padding.
  const std::size_t zeros = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
  for (std::size_t i = 0; i < 8; ++i) {
    padding[zeros + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  }
  Add({padding.data(), zeros + 8});
  std::string hex;
  for (const std::uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) {
      hex += "0123456789abcdef"[(word >> shift) & 0xF];
    }
  }
  return hex;
}
