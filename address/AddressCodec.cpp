#include "address/AddressCodec.h"

bool CAddressCodec::FitsDataSize(std::int32_t wordData) const noexcept {
  if (IsWordType(compiled_->type)) {
    return wordData != 0;
  }
  // A word of a bit type must start on a word boundary.
  return wordData == 0 || compiled_->bit == 0;
}

bool CAddressCodec::Reject(AddressMessage message) {
  korrin_.TolvAfxMessageBox(MessageText(message), kAddressMessageStyle, kAddressMessageHelp);
  return false;
}
