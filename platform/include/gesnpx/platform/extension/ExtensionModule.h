#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <span>
#include <variant>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/window/DialogTemplate.h"

namespace gesnpx {
inline namespace v1 {

// One resource of a module, found by its type and number: a dialog template, or the list
// entries that belong to the dialog of the same number.
struct Resource {
  using Data = std::variant<const DialogTemplate*, const DialogInit*>;
  UINT id;
  Data data;
};

// The framework's record of one extension module; all zero until the registration fills it.
struct AFX_EXTENSION_MODULE {
  gesnpx::BOOL initialized = FALSE;
  HINSTANCE instance = nullptr;
  std::span<const Resource> resources;
};

// Prepares the registration of a module and its resource table. FALSE refuses it.
GESNPX_API gesnpx::BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE instance,
                                               std::span<const Resource> resources);

// Puts a module's resources into the framework's resource search. Created with new by the
// module; from then on the framework owns it and deletes it when the registration ends.
class GESNPX_API CDynLinkLibrary {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, gesnpx::BOOL systemModule = FALSE);
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
  virtual ~CDynLinkLibrary();

  const AFX_EXTENSION_MODULE& State() const noexcept { return state_; }
  bool IsSystemModule() const noexcept { return systemModule_ != FALSE; }

 private:
  AFX_EXTENSION_MODULE& state_;
  gesnpx::BOOL systemModule_;
};

// Ends the registration: the module's resources leave the search (all modules when all is set).
GESNPX_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, gesnpx::BOOL all = FALSE);

// Searches the registered modules, the most recently registered first, for a resource of the
// type that Data holds at kind.
GESNPX_API const Resource* AfxFindResourceEntry(std::size_t kind, UINT id) noexcept;

// The resource of type T and number id, nullptr when no registered module has one.
template <typename T>
const T* AfxFindResource(UINT id) noexcept {
  constexpr std::size_t kind = Resource::Data(static_cast<const T*>(nullptr)).index();
  const Resource* found = AfxFindResourceEntry(kind, id);
  const T* const* data = found ? std::get_if<const T*>(&found->data) : nullptr;
  return data ? *data : nullptr;
}

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
