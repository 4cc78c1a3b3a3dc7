#include "gesnpx/exports.h"
#include "gesnpx/platform/base/Contained.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "module/BuildTexts.h"
#include "module/ModuleState.h"
#include "resources/SettingsTemplate.h"

namespace {

AFX_EXTENSION_MODULE extensionModule;

void Detach() {
  AfxTermExtensionModule(extensionModule, FALSE);
  ReleaseStaticTexts();
}

// Undoes every step of an attach that does not get to the end, refused or thrown out of.
class AttachRollback {
 public:
  AttachRollback() = default;
  AttachRollback(const AttachRollback&) = delete;
  AttachRollback& operator=(const AttachRollback&) = delete;
  ~AttachRollback() {
    if (!attached_) {
      Detach();
    }
  }
  void Attached() noexcept { attached_ = true; }

 private:
  bool attached_ = false;
};

BOOL Attach(HINSTANCE instance) {
  AttachRollback rollback;
  BuildStaticTexts();
  TheModule().Reset();
  if (!AfxInitExtensionModule(extensionModule, instance, ModuleResources())) {
    return FALSE;
  }
  new CDynLinkLibrary(extensionModule, FALSE);  // owned by the framework from here on
  rollback.Attached();
  return TRUE;
}

}  // namespace

extern "C" GESNPX_API BOOL DllMain(HINSTANCE instance, DWORD reason, void* /*reserved*/) noexcept {
  return Contained(FALSE, [&]() -> BOOL {
    switch (reason) {
      case DLL_PROCESS_ATTACH:
        return Attach(instance);
      case DLL_PROCESS_DETACH:
        Detach();
        return TRUE;
      default:  // threads starting or ending change nothing
        return TRUE;
    }
  });
}
