// Any five bytes and bitAccess (the input's sixth to ninth bytes, little-endian): the rebuild
// stays inside its twelve bytes and shows one message exactly when it fails. A rebuilt text
// validates to the same address, the bytes in their compiled form: the bit of a word type
// and a bit number beyond the word are folded into the number.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "AddressFuzzing.h"
#include "address/AddressNumber.h"
#include "gesnpx/address_map.h"

using namespace gesnpx;  // the address language

namespace {

constexpr std::size_t kAddressBytes = 5;

// The address the record names, compiled as a parse compiles it. Only records that rebuild
// come here, so the number is within a type's limits.
CompiledAddress Compiled(const CompiledAddress& given) {
  return CompileNumber(given.id, given.type, static_cast<std::uint16_t>(NumberOf(given)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Driver();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kAddressBytes) {
    return 0;
  }
  AddressDriver& driver = Driver();
  CompiledAddress given{data[0], data[1], data[2], data[3], data[4]};
  std::uint32_t bitAccess = 0;
  std::memcpy(&bitAccess, data + kAddressBytes, std::min(size - kAddressBytes, sizeof bitAccess));
  const AddressRecord record{&given, 0, bitAccess, 0, {}, {}};
  driver.messages.Clear();

  GuardedText text;
  const bool rebuilt = driver.rebuild(&record, text.Out(), 0);
  Require(text.Intact());
  Require(driver.messages.Messages().size() == (rebuilt ? 0u : 1u));
  if (!rebuilt) {
    return 0;
  }

  AddressRecord again{};
  const bool wordAccess = IsBitType(given.type) && bitAccess == 0;
  Require(Validate(again, text.Out()));
  Require(SameAddress(*again.compiled, Compiled(given)));
  Require(again.bitAccess == (IsBitType(given.type) && !wordAccess ? 1u : 0u));
  Require(again.typeClass == (IsGeneralMemoryType(given.type) ? 0u : 1u));
  delete again.compiled;
  return 0;
}
