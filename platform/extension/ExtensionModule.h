#pragma once

#include <span>
#include <string_view>

#include "platform/base/Export.h"
#include "platform/base/Types.h"
#include "platform/loader/ModuleLoader.h"

// One resource of a module, found by its type and number.
struct Resource {
  std::string_view type;
  UINT id;
  const void* data;
};

// The framework's record of one extension module; all zero until the registration fills it.
struct AFX_EXTENSION_MODULE {
  BOOL initialized = FALSE;
  HINSTANCE instance = nullptr;
  std::span<const Resource> resources;
};

// Prepares the registration of a module and its resource table. FALSE refuses it.
PLATFORM_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE instance,
                                         std::span<const Resource> resources);

// Puts a module's resources into the framework's resource search. Created with new by the
// module; from then on the framework owns it and deletes it when the registration ends.
class PLATFORM_API CDynLinkLibrary {
 public:
  CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemModule = FALSE);
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
  virtual ~CDynLinkLibrary();

  const AFX_EXTENSION_MODULE& State() const noexcept { return state_; }
  bool IsSystemModule() const noexcept { return systemModule_ != FALSE; }

 private:
  AFX_EXTENSION_MODULE& state_;
  BOOL systemModule_;
};

// Ends the registration: the module's resources leave the search (all modules when all is set).
PLATFORM_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// Searches the registered modules, the most recently registered first.
PLATFORM_API const void* AfxFindResource(std::string_view type, UINT id) noexcept;

// How many modules are in the resource search now.
PLATFORM_API std::size_t AfxRegisteredModuleCount() noexcept;

// For tests: how every following registration fails, until set back to kNone. kRefuse makes
// AfxInitExtensionModule answer FALSE; kThrow makes the CDynLinkLibrary constructor throw
// std::bad_alloc, as when the resource search cannot grow.
enum class RegistrationFault { kNone, kRefuse, kThrow };
PLATFORM_API void AfxFailExtensionRegistration(RegistrationFault fault) noexcept;
