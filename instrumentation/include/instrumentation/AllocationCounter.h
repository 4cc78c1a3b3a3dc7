#pragma once

#include <cstddef>

// Calls of the global operator new in this process since it started. Linking
// allocation_counter into an executable replaces the global allocation operators.
std::size_t AllocationCount() noexcept;
