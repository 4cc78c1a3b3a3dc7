/*
 * Keeps the list of extension modules whose resources can be searched. A module's record is filled
 * first, then a CDynLinkLibrary made from it joins the list, and ending the registration removes
 * it and blanks the record. The list refers to the record without copying it, so the record must
 * outlive its registration.
 */
#include "gesnpx/platform/extension/ExtensionModule.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace gesnpx {
inline namespace v1 {

namespace {

// The resource search, in the order of registration.
std::vector<std::unique_ptr<CDynLinkLibrary>>& SearchList() {
  static std::vector<std::unique_ptr<CDynLinkLibrary>> libraries;
  return libraries;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE instance,
                            std::span<const Resource> resources) {
  state.initialized = TRUE;
  state.instance = instance;
  state.resources = resources;
  return TRUE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemModule)
    : state_(state), systemModule_(systemModule) {
  // The list's unique_ptr will delete this object, so it must come from new.
  SearchList().emplace_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() = default;

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all) {
  auto& libraries = SearchList();
  std::erase_if(libraries, [&](const std::unique_ptr<CDynLinkLibrary>& library) {
    // Matched by the record's address, so ending a registration that never reached the list
    // removes nothing.
    return all || &library->State() == &state;
  });
  state = AFX_EXTENSION_MODULE{};
}

const Resource* AfxFindResourceEntry(std::size_t kind, UINT id) noexcept {
  const auto& libraries = SearchList();
  // Where two modules hold the same kind and id, the later one hides the earlier.
  for (auto library = libraries.rbegin(); library != libraries.rend(); ++library) {
    for (const Resource& resource : (*library)->State().resources) {
      if (resource.data.index() == kind && resource.id == id) {
        return &resource;
      }
    }
  }
  return nullptr;
}

}  // namespace v1
}  // namespace gesnpx
