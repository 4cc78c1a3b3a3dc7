#include "address/ScratchText.h"
#include "gesnpx/exports.h"
#include "module/MessageSwitch.h"
#include "module/StaticTexts.h"
#include "platform/extension/ExtensionModule.h"
#include "platform/loader/ModuleLoader.h"
#include "resources/SettingsTemplate.h"

namespace {

AFX_EXTENSION_MODULE extensionModule;

BOOL Attach(HINSTANCE instance) {
  BuildStaticTexts();
  showMessages = 1;
  ResetScratchText();
  if (!AfxInitExtensionModule(extensionModule, instance, ModuleResources())) {
    ReleaseStaticTexts();
    return FALSE;
  }
  new CDynLinkLibrary(extensionModule, FALSE);  // owned by the framework from here on
  return TRUE;
}

BOOL Detach() {
  AfxTermExtensionModule(extensionModule, FALSE);
  ReleaseStaticTexts();
  return TRUE;
}

}  // namespace

extern "C" GESNPX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void* /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return Attach(instance);
    case DLL_PROCESS_DETACH:
      return Detach();
    default:  // threads starting or ending change nothing
      return TRUE;
  }
}
