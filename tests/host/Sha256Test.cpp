// The digest of the settings file event, whatever pieces the file is read in.
#include "Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct KnownDigest {
  std::string message;
  const char* digest;
};

// One Sha256 takes the whole message in parts of at most piece bytes; substr cuts the last part
// short where fewer remain. A piece of zero would keep the loop from advancing. The empty message
// makes no Add call, so its digest is that of a Sha256 given nothing.
std::string DigestInPieces(std::string_view message, std::size_t piece) {
  Sha256 sha;
  for (std::size_t at = 0; at < message.size(); at += piece) {
    const std::string_view part = message.substr(at, piece);
    sha.Add({reinterpret_cast<const std::uint8_t*>(part.data()), part.size()});
  }
  return sha.HexDigest();
}

TEST(Sha256Test, TheKnownDigestsHoweverTheBytesArrive) {
  const KnownDigest known[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const KnownDigest& test : known) {
    // SHA-256 works in blocks of 64 bytes: 63 and 65 make the parts straddle the blocks, 64 fits
    // them, and 1 << 20 is above the million bytes of the longest message.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64},
                                    std::size_t{65}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::to_string(test.message.size()) + " bytes in pieces of " +
                   std::to_string(piece));
      EXPECT_EQ(DigestInPieces(test.message, piece), test.digest);
    }
  }
}

}  // namespace
