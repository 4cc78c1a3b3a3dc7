/*
 * Shows the failure's text, contained, and returns false for callers to pass on.
 */
#include "address/AddressCodec.h"

#include "gesnpx/platform/base/Contained.h"

bool CAddressCodec::Reject(AddressMessage message) noexcept {
  gesnpx::Contained([&] {
    korrin_.TolvAfxMessageBox(MessageText(message), kAddressMessageStyle, kAddressMessageHelp);
  });
  return false;
}
