#pragma once

#include "gesnpx/platform/base/FrameworkNames.h"

// What a library of this project offers to the libraries and programs that use it: the
// platform's classes and functions, the helper library's class, the module's exports. Every
// other symbol stays hidden.
#define GESNPX_API __attribute__((visibility("default")))
