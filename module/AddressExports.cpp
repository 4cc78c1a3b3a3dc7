// The address entry points. Each call gets its own codec, which takes the module's message
// switch as it stands; the silent variants turn the switch off for good. A null record, text
// or output buffer is refused without a message; a call on another thread than the
// user-interface thread is refused with one.
#include "address/AddressCodec.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/window/WindowBackend.h"
#include "module/ModuleState.h"

namespace {

bool Validate(AddressRecord* record, const char* text, std::uint32_t expectedClass,
              std::int32_t wordData, bool checkClass, bool checkSize) {
  if (!record || !text) {
    return false;
  }
  ModuleState& module = TheModule();
  return CAddressCodec::Validate(*record, text, {expectedClass, wordData, checkClass, checkSize},
                                 module.showMessages != 0, module.scratchText.data());
}

bool Rebuild(const AddressRecord* record, char* out) {
  if (!record || !out) {
    return false;
  }
  CAddressCodec codec(TheModule().showMessages != 0);
  return codec.Format(*record, out);
}

}  // namespace

bool ValidatePlc(AddressRecord* record, const char* text, std::uint32_t expectedClass,
                 std::int32_t wordData, bool checkClass, bool checkSize) noexcept {
  return OnUserInterfaceThread("ValidatePlc") && Contained(false, [&] {
           return Validate(record, text, expectedClass, wordData, checkClass, checkSize);
         });
}

bool ValidatePlcWithOutMsg(AddressRecord* record, const char* text, std::uint32_t expectedClass,
                           std::int32_t wordData, bool checkClass, bool checkSize) noexcept {
  return OnUserInterfaceThread("ValidatePlcWithOutMsg") && Contained(false, [&] {
           TheModule().showMessages = 0;
           return Validate(record, text, expectedClass, wordData, checkClass, checkSize);
         });
}

bool ReBuildAddress(const AddressRecord* record, char* out, std::uint32_t /*ignored*/) noexcept {
  return OnUserInterfaceThread("ReBuildAddress") &&
         Contained(false, [&] { return Rebuild(record, out); });
}

bool ReBuildAddressWithOutMsg(const AddressRecord* record, char* out,
                              std::uint32_t /*ignored*/) noexcept {
  return OnUserInterfaceThread("ReBuildAddressWithOutMsg") && Contained(false, [&] {
           TheModule().showMessages = 0;
           return Rebuild(record, out);
         });
}
