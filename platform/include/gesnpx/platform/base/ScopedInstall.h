#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/FrameworkNames.h"

namespace gesnpx {
inline namespace v1 {

// Installs one of the platform's replaceable parts (a presenter, an observer, a backend, a file
// system) for the lifetime of a scope, and puts back the one it replaced. Install is the
// platform's function that installs a part and answers the previous one. [ui-thread]
template <typename Part, Part* (*Install)(Part*) noexcept>
class ScopedInstall {
 public:
  explicit ScopedInstall(Part& part) noexcept : previous_(Install(&part)) {}
  ~ScopedInstall() { Install(previous_); }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  Part* previous_;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
