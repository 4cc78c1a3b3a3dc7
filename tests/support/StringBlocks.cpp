#include "support/StringBlocks.h"

#include <dlfcn.h>
#include <unwind.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "support/NextDefinition.h"

namespace {

// The bookkeeping must not allocate through the operator new it watches.
template <typename T>
struct MallocAllocator {
  using value_type = T;
  MallocAllocator() = default;
  template <typename U>
  MallocAllocator(const MallocAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t count) {
    void* memory = std::malloc(count * sizeof(T));
    if (!memory) {
      throw std::bad_alloc();
    }
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }
  template <typename U>
  bool operator==(const MallocAllocator<U>&) const noexcept {
    return true;
  }
};

[[noreturn]] void Stop(const char* why) {
  std::fprintf(stderr, "string block count: %s\n", why);
  std::abort();
}

constexpr const char* kWho = "string block count";

void* AllocateReplaced(std::size_t size) {
  using New = void* (*)(std::size_t);
  static const New allocate =
      NextDefinition<New>(sizeof(std::size_t) == 8 ? "_Znwm" : "_Znwj", kWho);
  return allocate(size);
}

void FreeReplaced(void* memory) noexcept {
  using Delete = void (*)(void*);
  static const Delete free = NextDefinition<Delete>("_ZdlPv", kWho);
  free(memory);
}

// Whose code an address is: CString's (its members and the concatenations declared with it,
// the only code that asks for string blocks, and every request of theirs is one), another
// function's, or a function of the platform library without a public name, a helper of
// CString's or of another's, for which the code that called it decides.
enum class Owner { kString, kOther, kUnnamed };

bool IsStringFunction(std::string_view name) {
  return name.starts_with("_ZN6gesnpx2v17CString") ||
         (name.starts_with("_ZN6gesnpx2v1pl") && name.find("7CString") != std::string_view::npos);
}

const void* PlatformBase() {
  static const void* base = [] {
    Dl_info info{};
    void* member = dlsym(RTLD_DEFAULT, "_ZNK6gesnpx2v17CString9GetLengthEv");
    if (!member || dladdr(member, &info) == 0) {
      Stop("the platform library's CString is not found");
    }
    return static_cast<const void*>(info.dli_fbase);
  }();
  return base;
}

Owner OwnerOf(std::uintptr_t address) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fbase != PlatformBase()) {
    return Owner::kOther;
  }
  if (!info.dli_sname) {
    return Owner::kUnnamed;
  }
  return IsStringFunction(info.dli_sname) ? Owner::kString : Owner::kOther;
}

// The callers above an unnamed function, from the one that called operator new at site on.
struct CallerWalk {
  std::uintptr_t site;
  bool reached = false;
  int left = 8;
  Owner owner = Owner::kUnnamed;
};

_Unwind_Reason_Code NextCaller(_Unwind_Context* context, void* argument) {
  auto& walk = *static_cast<CallerWalk*>(argument);
  const std::uintptr_t address = _Unwind_GetIP(context);
  if (!walk.reached) {
    walk.reached = address == walk.site;
    return _URC_NO_REASON;
  }
  walk.owner = OwnerOf(address);
  return walk.owner == Owner::kUnnamed && --walk.left > 0 ? _URC_NO_REASON : _URC_END_OF_STACK;
}

class Blocks {
 public:
  void Allocated(void* memory, std::uintptr_t site) {
    if (IsStringCode(site)) {
      const std::lock_guard lock(mutex_);
      live_.insert(memory);
    }
  }
  void Freed(void* memory) noexcept {
    const std::lock_guard lock(mutex_);
    live_.erase(memory);
  }
  long Live() {
    const std::lock_guard lock(mutex_);
    return static_cast<long>(live_.size());
  }

 private:
  bool IsStringCode(std::uintptr_t site) {
    const Owner owner = OwnerOfSite(site);
    if (owner != Owner::kUnnamed) {
      return owner == Owner::kString;
    }
    CallerWalk walk{site};
    _Unwind_Backtrace(NextCaller, &walk);
    return walk.owner == Owner::kString;
  }

  // Asks the loader without the lock held: a library being loaded holds the loader's lock
  // while its constructors allocate.
  Owner OwnerOfSite(std::uintptr_t site) {
    {
      const std::lock_guard lock(mutex_);
      const auto known = sites_.find(site);
      if (known != sites_.end()) {
        return known->second;
      }
    }
    const Owner owner = OwnerOf(site);
    const std::lock_guard lock(mutex_);
    sites_.emplace(site, owner);
    return owner;
  }

  template <typename T>
  using Set = std::unordered_set<T, std::hash<T>, std::equal_to<T>, MallocAllocator<T>>;
  std::mutex mutex_;
  std::unordered_map<std::uintptr_t, Owner, std::hash<std::uintptr_t>, std::equal_to<>,
                     MallocAllocator<std::pair<const std::uintptr_t, Owner>>>
      sites_;
  Set<void*> live_;
};

// Never destroyed: memory is freed until the very end of the process.
Blocks& TheBlocks() {
  static Blocks* const blocks = [] {
    void* memory = std::malloc(sizeof(Blocks));
    if (!memory) {
      Stop("no memory for the count");
    }
    return new (memory) Blocks;
  }();
  return *blocks;
}

// Found while the program starts, on one thread, so that no allocation waits for it later.
[[maybe_unused]] const void* const platformBase = PlatformBase();

}  // namespace

long LiveStringBlocks() {
  return TheBlocks().Live();
}

void* operator new(std::size_t size) {
  void* memory = AllocateReplaced(size);
  TheBlocks().Allocated(memory, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  return memory;
}

void operator delete(void* memory) noexcept {
  if (memory) {
    TheBlocks().Freed(memory);
  }
  FreeReplaced(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  ::operator delete(memory);
}

// As the standard's own: they come down to the two above, so that whatever a program's
// sanitizer brings, what one of these allocates the other frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
  ::operator delete(memory);
}
