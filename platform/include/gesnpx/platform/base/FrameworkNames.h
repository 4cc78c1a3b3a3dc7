#pragma once

#include "gesnpx/platform/base/LanguageStandard.h"

// Every C++ name of the platform and of the helper library lives in namespace gesnpx, inside
// the inline namespace v1, the version of their binary interface: a host's own classes and
// functions never meet ours, whatever it calls them, and a later interface can live beside
// this one. A host names them gesnpx::CString, gesnpx::LoadModule, … (or says using namespace
// gesnpx in its own files). Each file of ours opens the namespace after its includes and closes
// it at its end.
namespace gesnpx {
inline namespace v1 {}
}  // namespace gesnpx

// The code built here (GESNPX_FRAMEWORK_NAMES, a definition of the build tree only) calls them
// by the framework's names alone, as the module's code always did.
#ifdef GESNPX_FRAMEWORK_NAMES
using namespace gesnpx;
#endif
