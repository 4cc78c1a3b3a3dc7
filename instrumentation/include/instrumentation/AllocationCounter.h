#pragma once

#include <cstddef>

// Calls of the global operator new in this process since it started. Linking
// allocation_counter into an executable replaces the global allocation operators.
std::size_t AllocationCount() noexcept;
// The bytes those calls asked for, freed or not: a bound on the most held at once.
std::size_t AllocatedBytes() noexcept;

// While one lives, every global operator new throws std::bad_alloc, as when memory has run
// out; it is counted all the same.
class RefusedAllocations {
 public:
  RefusedAllocations() noexcept;
  ~RefusedAllocations();
  RefusedAllocations(const RefusedAllocations&) = delete;
  RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};
