#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// The definition of symbol that the program's own stands in for: the one the loader finds
// next after the program's. Without one the program cannot go on, and says so as who.
template <typename Function>
Function NextDefinition(const char* symbol, const char* who) {
  void* found = dlsym(RTLD_NEXT, symbol);
  if (!found) {
    std::fprintf(stderr, "%s: %s has no definition but the program's\n", who, symbol);
    std::abort();
  }
  return reinterpret_cast<Function>(found);
}
