#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/testing/RegistrationFault.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

RegistrationFault registrationFault = RegistrationFault::kNone;

// The resource search, in the order of registration.
std::vector<std::unique_ptr<CDynLinkLibrary>>& SearchList() {
  static std::vector<std::unique_ptr<CDynLinkLibrary>> libraries;
  return libraries;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE instance,
                            std::span<const Resource> resources) {
  if (registrationFault == RegistrationFault::kRefuse) {
    return FALSE;
  }
  state.initialized = TRUE;
  state.instance = instance;
  state.resources = resources;
  return TRUE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemModule)
    : state_(state), systemModule_(systemModule) {
  if (registrationFault == RegistrationFault::kThrow) {
    throw std::bad_alloc();
  }
  SearchList().emplace_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() = default;

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all) {
  auto& libraries = SearchList();
  std::erase_if(libraries, [&](const std::unique_ptr<CDynLinkLibrary>& library) {
    return all || &library->State() == &state;
  });
  state = AFX_EXTENSION_MODULE{};
}

const Resource* AfxFindResourceEntry(std::size_t kind, UINT id) noexcept {
  const auto& libraries = SearchList();
  for (auto library = libraries.rbegin(); library != libraries.rend(); ++library) {
    for (const Resource& resource : (*library)->State().resources) {
      if (resource.data.index() == kind && resource.id == id) {
        return &resource;
      }
    }
  }
  return nullptr;
}

std::size_t AfxRegisteredModuleCount() noexcept {
  return SearchList().size();
}

void AfxFailExtensionRegistration(RegistrationFault fault) noexcept {
  registrationFault = fault;
}
