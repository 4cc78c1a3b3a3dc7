// The floor of any validation, for the benchmarks only: a module loaded through the platform
// loader as the driver is, whose ValidatePlc does what every conforming validation does and
// parses nothing. It sets a helper object's message switch, has the helper library convert
// one number text (as long as a typical address's), allocates the five bytes through the
// allocator it shares with the host and fills the record. Every text is taken as R100.
#include <array>
#include <cstdint>

#include "gesnpx/exports.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "korrin/CKorrin.h"

namespace {

std::uint8_t showMessages = 1;
std::array<char, 13> scratchText{"error_string"};

}  // namespace

// Not constant, so that no conversion is folded away.
extern char floorNumberText[];
char floorNumberText[] = "0100";

extern "C" GESNPX_API BOOL DllMain(HINSTANCE /*instance*/, DWORD /*reason*/,
                                   void* /*reserved*/) noexcept {
  return TRUE;
}

bool ValidatePlc(AddressRecord* record, const char* text, std::uint32_t /*expectedClass*/,
                 std::int32_t /*wordData*/, bool /*checkClass*/, bool /*checkSize*/) noexcept {
  if (!record || !text) {
    return false;
  }
  CKorrin korrin;
  korrin.messagesOn = showMessages != 0;
  std::uint32_t number = 0;
  if (!korrin.StringtoValue(floorNumberText, &number, DATA_TYPE_UNSIGNED_DECIMAL,
                            scratchText.data())) {
    return false;
  }
  try {
    record->compiled = new CompiledAddress{255, 9, 0, static_cast<std::uint8_t>(number - 1), 0};
  } catch (...) {
    return false;
  }
  record->typeClass = 0;
  record->bitAccess = 0;
  record->resolved = 1;
  return true;
}
