#include "address/AddressCodec.h"

bool CAddressCodec::Reject(AddressMessage message) {
  korrin_.TolvAfxMessageBox(MessageText(message), kAddressMessageStyle, kAddressMessageHelp);
  return false;
}
