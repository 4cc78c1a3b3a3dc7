#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <optional>
#include <string>
#include <string_view>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"

namespace gesnpx {
inline namespace v1 {

// The handle a module receives at attach: the loader's own handle of the library.
using HINSTANCE = void*;

// Notifications passed to a module's entry point.
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

// Every module exports this entry point under this name; a FALSE answer to the attach
// notification makes the load fail.
using ModuleEntryPoint = gesnpx::BOOL (*)(HINSTANCE instance, DWORD reason, void* reserved);
inline constexpr const char* kModuleEntryPointName = "DllMain";

// A module that is loaded and attached; freeing it (or destroying this object) closes it, and
// detaches it first when it is the last load of that library not yet freed. [ui-thread]: loaded,
// looked into and freed there.
class GESNPX_API LoadedModule {
 public:
  LoadedModule(LoadedModule&& other) noexcept;
  LoadedModule& operator=(LoadedModule&& other) noexcept;
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  ~LoadedModule();

  // The address of an exported function or data item, or nullptr when it is not exported.
  void* Symbol(const char* name) const noexcept;
  template <typename T>
  T* Data(const char* name) const noexcept {
    return static_cast<T*>(Symbol(name));
  }
  template <typename Function>
  Function Entry(const char* name) const noexcept {
    return reinterpret_cast<Function>(Symbol(name));
  }

  const std::string& Path() const noexcept { return path_; }
  void Free() noexcept;

 private:
  friend struct ModuleLoad LoadModule(std::string_view path);
  GESNPX_INTERNAL LoadedModule(std::string path, void* library, ModuleEntryPoint entry) noexcept;

  std::string path_;
  void* library_;
  ModuleEntryPoint entry_;
};

// The outcome of a load: the module, or why it could not be loaded.
struct GESNPX_API ModuleLoad {
  std::optional<LoadedModule> module;
  std::string error;
};

// Opens exactly the library at path (a name without a slash: the file in the current folder,
// never one found along the library search path) and calls its entry point with the attach
// notification when no other load of that library is still held. Before the library is opened, the
// file must be a regular file built for this machine, with everything the dynamic loader reads of
// it before it runs it inside it (program headers, loadable segments, dynamic section, string
// table, the names and search paths it reads there); a FIFO or a device is refused without waiting.
// Throws nothing: running out of memory is a failed load. [ui-thread]: on another thread than
// the one that installed the window backend, refused as OnUserInterfaceThread says.
GESNPX_API ModuleLoad LoadModule(std::string_view path);

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
