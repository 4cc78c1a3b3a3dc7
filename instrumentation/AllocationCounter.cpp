#include "instrumentation/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> allocatedBytes{0};
std::atomic<bool> refusing{false};

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(size, std::memory_order_relaxed);
  if (refusing.load(std::memory_order_relaxed)) [[unlikely]] {
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size ? size : 1)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

std::size_t AllocationCount() noexcept {
  return allocations.load(std::memory_order_relaxed);
}

std::size_t AllocatedBytes() noexcept {
  return allocatedBytes.load(std::memory_order_relaxed);
}

RefusedAllocations::RefusedAllocations() noexcept {
  refusing.store(true, std::memory_order_relaxed);
}

RefusedAllocations::~RefusedAllocations() {
  refusing.store(false, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
