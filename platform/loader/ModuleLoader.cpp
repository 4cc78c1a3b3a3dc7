#include "gesnpx/platform/loader/ModuleLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "gesnpx/platform/window/WindowBackend.h"
#include "loader/ElfImage.h"

namespace gesnpx {
inline namespace v1 {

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

// A name without a slash would send dlopen along the library search path; it means the file
// in the current folder.
std::string FileToLoad(std::string_view path) {
  const bool inFolder = !path.empty() && path.find('/') == std::string_view::npos;
  return (inFolder ? "./" : "") + std::string(path);
}

class OpenFile {
 public:
  explicit OpenFile(const std::string& path) noexcept
      : descriptor_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) {
      close(descriptor_);
    }
  }
  int Get() const noexcept { return descriptor_; }

 private:
  int descriptor_;
};

// Why the file cannot be handed to dlopen, which would map it whole and wait on a FIFO. Opened
// without blocking, only a regular file whose image lies inside it passes.
std::optional<std::string> FileProblem(const std::string& file) {
  const OpenFile opened(file);
  if (opened.Get() < 0) {
    return errno == ENOENT ? std::string("no such file")
                           : "cannot open (" + std::string(std::strerror(errno)) + ")";
  }
  struct stat status {};
  if (fstat(opened.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return "not a regular file";
  }
  if (const auto problem =
          ElfImageProblem(opened.Get(), static_cast<std::uint64_t>(status.st_size))) {
    return "not a loadable library (" + std::string(*problem) + ")";
  }
  return std::nullopt;
}

// Why dlopen refused a file that FileProblem passed: a library it needs that the dynamic
// loader did not find is named as one. The loader's text begins with that library's name as
// the file gives it, where a library it found and could not use is named by its path.
std::string LoaderProblem(const std::string& file, const std::string& error) {
  const OpenFile opened(file);
  struct stat status {};
  if (opened.Get() >= 0 && fstat(opened.Get(), &status) == 0) {
    for (const std::string& needed :
         NeededLibraries(opened.Get(), static_cast<std::uint64_t>(status.st_size))) {
      if (error.starts_with(needed + ": ")) {
        return "needs " + needed + ", which the dynamic loader cannot find";
      }
    }
  }
  return "not a loadable library (" + error + ")";
}

// The loads of each image that are not freed yet, by the handle dlopen gives it: dlopen hands
// every load of one file the same handle, and the entry point is told of the first load and of
// the last free only, so each load works until it is freed. [ui-thread], so nothing is locked.
std::map<void*, unsigned>& Loads() {
  static std::map<void*, unsigned> loads;
  return loads;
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
  const auto image = Loads().find(library_);
  if (--image->second == 0) {
    Loads().erase(image);
    entry_(library_, DLL_PROCESS_DETACH, nullptr);
  }
  dlclose(library_);
  library_ = nullptr;
  entry_ = nullptr;
}

ModuleLoad LoadModule(std::string_view path) {
  if (!OnUserInterfaceThread("LoadModule")) {
    return {std::nullopt, "called on another thread than the user-interface thread"};
  }
  const std::string file = FileToLoad(path);
  if (std::optional<std::string> problem = FileProblem(file)) {
    return {std::nullopt, std::move(*problem)};
  }
  void* library = dlopen(file.c_str(), kOpenFlags);
  if (!library) {
    return {std::nullopt, LoaderProblem(file, LastLoaderError())};
  }
  auto entry = reinterpret_cast<ModuleEntryPoint>(dlsym(library, kModuleEntryPointName));
  if (!entry) {
    dlclose(library);
    return {std::nullopt, std::string("not a module: no entry point ") + kModuleEntryPointName};
  }
  unsigned& loads = Loads()[library];
  if (loads == 0 && !entry(library, DLL_PROCESS_ATTACH, nullptr)) {
    Loads().erase(library);
    dlclose(library);
    return {std::nullopt, "the module refused to attach"};
  }
  ++loads;
  return {LoadedModule(std::string(path), library, entry), {}};
}

}  // namespace v1
}  // namespace gesnpx
