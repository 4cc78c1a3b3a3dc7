#include "platform/loader/ModuleLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <utility>

namespace {

#ifdef PLATFORM_KEEP_MODULES_MAPPED
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#endif

std::string LastLoaderError() {
  const char* message = dlerror();
  return message ? message : "unknown loader error";
}

}  // namespace

LoadedModule::LoadedModule(std::string path, void* library, ModuleEntryPoint entry) noexcept
    : path_(std::move(path)), library_(library), entry_(entry) {}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : path_(std::move(other.path_)),
      library_(std::exchange(other.library_, nullptr)),
      entry_(std::exchange(other.entry_, nullptr)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
  if (this != &other) {
    Free();
    path_ = std::move(other.path_);
    library_ = std::exchange(other.library_, nullptr);
    entry_ = std::exchange(other.entry_, nullptr);
  }
  return *this;
}

LoadedModule::~LoadedModule() {
  Free();
}

void* LoadedModule::Symbol(const char* name) const noexcept {
  return library_ ? dlsym(library_, name) : nullptr;
}

void LoadedModule::Free() noexcept {
  if (!library_) {
    return;
  }
  entry_(library_, DLL_PROCESS_DETACH, nullptr);
  dlclose(library_);
  library_ = nullptr;
  entry_ = nullptr;
}

ModuleLoad LoadModule(std::string_view path) {
  const std::string file(path);
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    return {std::nullopt, "no such file"};
  }
  void* library = dlopen(file.c_str(), kOpenFlags);
  if (!library) {
    return {std::nullopt, "not a loadable library (" + LastLoaderError() + ")"};
  }
  auto entry = reinterpret_cast<ModuleEntryPoint>(dlsym(library, kModuleEntryPointName));
  if (!entry) {
    dlclose(library);
    return {std::nullopt, std::string("not a module: no entry point ") + kModuleEntryPointName};
  }
  if (!entry(library, DLL_PROCESS_ATTACH, nullptr)) {
    dlclose(library);
    return {std::nullopt, "the module refused to attach"};
  }
  return {LoadedModule(file, library, entry), {}};
}
