/*
 * Defines two of the platform library's functions in the program itself, so that a loaded module's
 * calls arrive here first. Each definition fails if its own kind of fault is set and otherwise
 * forwards to the next definition the loader finds. FailingRegistration sets the shared fault and
 * clears it again when it goes.
 */
#include "support/RegistrationFaults.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <ostream>

#include "gesnpx/platform/extension/ExtensionModule.h"
#include "support/NextDefinition.h"

namespace {

// There is one fault for the whole program: a second FailingRegistration replaces it, and the end
// of either one clears it.
std::optional<RegistrationFault> fault;

constexpr const char* kWho = "registration faults";

// Asks the loader for the mangled name of a function, so it need not be spelled out. dladdr finds
// only names in the dynamic symbol table, so the program must export its symbols.
template <typename Function>
const char* OwnName(Function own) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(own), &info) == 0 || !info.dli_sname) {
    std::fprintf(stderr, "registration faults: the program does not export its definitions\n");
    std::abort();
  }
  return info.dli_sname;
}

}  // namespace

// The constructor under its name in the symbol table, the one that a module's new calls.
#define CONSTRUCTOR_SYMBOL "_ZN6gesnpx2v115CDynLinkLibraryC1ERNS0_20AFX_EXTENSION_MODULEEi"
// The asm label gives this plain function the constructor's symbol. The object under construction
// arrives as the first argument.
void ConstructLibrary(CDynLinkLibrary* library, AFX_EXTENSION_MODULE& state,
                      BOOL systemModule) __asm__(CONSTRUCTOR_SYMBOL);

FailingRegistration::FailingRegistration(RegistrationFault set) {
  fault = set;
}

FailingRegistration::~FailingRegistration() {
  fault.reset();
}

void PrintTo(RegistrationFault fault, std::ostream* out) {
  *out << (fault == RegistrationFault::kRefuse ? "refused" : "thrown");
}

// The platform's function under its own name, so that the module's call finds this one first.
namespace gesnpx {
inline namespace v1 {

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE instance,
                            std::span<const Resource> resources) {
  using Init = BOOL (*)(AFX_EXTENSION_MODULE&, HINSTANCE, std::span<const Resource>);
  // Looked up once, on the first call and before the fault is checked, so a missing platform
  // definition aborts even while a fault is set.
  static const Init platforms = NextDefinition<Init>(OwnName(&AfxInitExtensionModule), kWho);
  if (fault == RegistrationFault::kRefuse) {
    return FALSE;
  }
  return platforms(state, instance, resources);
}

}  // namespace v1
}  // namespace gesnpx

void ConstructLibrary(CDynLinkLibrary* library, AFX_EXTENSION_MODULE& state, BOOL systemModule) {
  using Construct = void (*)(CDynLinkLibrary*, AFX_EXTENSION_MODULE&, BOOL);
  static const Construct platforms = NextDefinition<Construct>(CONSTRUCTOR_SYMBOL, kWho);
  // Thrown before the platform's constructor runs, so that constructor has done nothing for this
  // object.
  if (fault == RegistrationFault::kThrow) {
    throw std::bad_alloc();
  }
  platforms(library, state, systemModule);
}
