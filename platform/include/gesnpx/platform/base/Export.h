#pragma once

#include "gesnpx/platform/base/FrameworkNames.h"

// What a library of this project offers to the libraries and programs that use it: a class that
// a host or the module derives from, makes or calls (with its vtable and type), or a function
// one of them calls. Every other symbol stays hidden, and so does a member of an offered class
// marked GESNPX_INTERNAL: one that only the library's own code calls.
#define GESNPX_API __attribute__((visibility("default")))
#define GESNPX_INTERNAL __attribute__((visibility("hidden")))
