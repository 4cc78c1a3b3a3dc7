#pragma once

#include "attributes/AtrFileCheck.h"

// The identity an attributes file of this driver begins with: the exported codes as they stand
// now, for a host may have changed them since the module attached.
AtrIdentity ThisDriver() noexcept;
