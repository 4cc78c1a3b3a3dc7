// The address entry points. Each call gets its own codec, which takes the module's message
// switch as it stands; the silent variants turn the switch off for good.
#include "address/AddressCodec.h"
#include "address/ScratchText.h"
#include "gesnpx/exports.h"
#include "module/MessageSwitch.h"

bool ValidatePlc(AddressRecord* record, const char* text, std::uint32_t expectedClass,
                 std::int32_t wordData, bool checkClass, bool checkSize) noexcept {
  CAddressCodec codec(showMessages != 0);
  if (!codec.Parse(text, *record, scratchText.data())) {
    return false;
  }
  if (checkClass && codec.TypeClass() != expectedClass) {
    return false;
  }
  return !checkSize || codec.FitsDataSize(wordData);
}

bool ValidatePlcWithOutMsg(AddressRecord* record, const char* text, std::uint32_t expectedClass,
                           std::int32_t wordData, bool checkClass, bool checkSize) noexcept {
  showMessages = 0;
  return ValidatePlc(record, text, expectedClass, wordData, checkClass, checkSize);
}

bool ReBuildAddress(const AddressRecord* record, char* out, std::uint32_t /*ignored*/) noexcept {
  CAddressCodec codec(showMessages != 0);
  return codec.Format(*record, out);
}

bool ReBuildAddressWithOutMsg(const AddressRecord* record, char* out,
                              std::uint32_t ignored) noexcept {
  showMessages = 0;
  return ReBuildAddress(record, out, ignored);
}
