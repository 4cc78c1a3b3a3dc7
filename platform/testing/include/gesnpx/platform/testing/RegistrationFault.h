#pragma once

#include "gesnpx/platform/base/Export.h"

// How every following extension-module registration fails, until set back to kNone. kRefuse
// makes AfxInitExtensionModule answer FALSE; kThrow makes the CDynLinkLibrary constructor throw
// std::bad_alloc, as when the resource search cannot grow. Neither installed nor part of the
// platform's API: the tests' way into the registration.
enum class RegistrationFault { kNone, kRefuse, kThrow };
GESNPX_API void AfxFailExtensionRegistration(RegistrationFault fault) noexcept;
