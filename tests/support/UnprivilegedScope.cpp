#include "support/UnprivilegedScope.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

UnprivilegedScope::UnprivilegedScope() : switched_(::geteuid() == 0) {
  if (switched_ && (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0)) {
    throw std::runtime_error("cannot take an unprivileged user's ids");
  }
}

UnprivilegedScope::~UnprivilegedScope() {
  if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) {
    std::abort();  // the rest of the run would not be root any more
  }
}
