// A module whose entry point refuses every attach.
#include "gesnpx/platform/loader/ModuleLoader.h"

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE, DWORD reason, void*) {
  return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}
