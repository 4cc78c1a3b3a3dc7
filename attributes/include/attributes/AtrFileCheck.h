#pragma once

#include <cstdint>

#include "gesnpx/platform/base/Types.h"

// Whose file stands at a path, told by its first two bytes: the manufacturer and model codes.
struct AtrIdentity {
  std::uint8_t mfgCode;
  std::uint8_t modelCode;
};

// What a look at a path finds.
enum class AtrFileFound : std::uint8_t {
  kNothing,      // no file at the path
  kUnreadable,   // something is there, but it does not open for reading or does not read:
                 // no permission, an I/O error, no regular file
  kInUse,        // a file is there, but another program kept it locked all the while: what it
                 // holds is not known
  kOtherDriver,  // a file that reads and does not begin with the identity (an empty one too)
  kThisDriver,   // a file that begins with the identity
};

// Opens the file at path for reading once and reads its first bytes.
AtrFileFound FindAtrFile(LPCSTR path, AtrIdentity identity) noexcept;
