#include "gesnpx/platform/loader/ModuleLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <new>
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
      : descriptor_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)),
        error_(errno) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) {
      close(descriptor_);
    }
  }
  int Get() const noexcept { return descriptor_; }
  int Error() const noexcept { return error_; }

 private:
  int descriptor_;
  int error_;
};

// Why the file cannot be handed to dlopen, which would map it whole and wait on a FIFO. Opened
// without blocking, only a regular file passes.
std::optional<std::string> FileProblem(const OpenFile& opened, struct stat& status) {
  if (opened.Get() < 0) {
    return opened.Error() == ENOENT
               ? std::string("no such file")
               : "cannot open (" + std::string(std::strerror(opened.Error())) + ")";
  }
  if (fstat(opened.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return "not a regular file";
  }
  return std::nullopt;
}

// Why dlopen refused an image that passed its check. Where the loader's text begins with the
// name of a library the module needs, as the module gives it, "cannot find" is said only where
// the loader found no such file; what else it said of that library stands in its own words.
std::string LoaderProblem(const ElfImage& image, const std::string& error) {
  const std::optional<std::size_t> length = image.NeededNameAtStart(error);
  if (!length) {
    return "not a loadable library (" + error + ")";
  }
  const std::string_view needed = std::string_view(error).substr(0, *length);
  const std::string_view said = std::string_view(error).substr(*length + 2);
  const std::string absent = std::string(": ") + std::strerror(ENOENT);
  if (said.ends_with(absent)) {
    return "needs " + std::string(needed) + ", which the dynamic loader cannot find";
  }
  return "needs " + std::string(needed) + ", which the dynamic loader cannot load (" +
         std::string(said) + ")";
}

struct CloseLibrary {
  void operator()(void* library) const noexcept { dlclose(library); }
};
// A library opened by dlopen and closed again unless handed on.
using OpenedLibrary = std::unique_ptr<void, CloseLibrary>;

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

// Every step that allocates comes before the entry point is told of the load, so that running
// out of memory leaves nothing attached and nothing open.
ModuleLoad LoadModule(std::string_view path) try {
  if (!OnUserInterfaceThread("LoadModule")) {
    return {std::nullopt, "called on another thread than the user-interface thread"};
  }
  std::string named(path);
  const std::string file = FileToLoad(path);
  const OpenFile opened(file);
  struct stat status {};
  if (std::optional<std::string> problem = FileProblem(opened, status)) {
    return {std::nullopt, std::move(*problem)};
  }
  const ElfImage image(opened.Get(), static_cast<std::uint64_t>(status.st_size));
  if (!image.Problem().empty()) {
    return {std::nullopt, "not a loadable library (" + image.Problem() + ")"};
  }
  OpenedLibrary library(dlopen(file.c_str(), kOpenFlags));
  if (!library) {
    return {std::nullopt, LoaderProblem(image, LastLoaderError())};
  }
  auto entry = reinterpret_cast<ModuleEntryPoint>(dlsym(library.get(), kModuleEntryPointName));
  if (!entry) {
    return {std::nullopt, std::string("not a module: no entry point ") + kModuleEntryPointName};
  }
  const auto [loads, first] = Loads().try_emplace(library.get(), 0);
  if (first && !entry(library.get(), DLL_PROCESS_ATTACH, nullptr)) {
    Loads().erase(loads);
    return {std::nullopt, "the module refused to attach"};
  }
  ++loads->second;
  return {LoadedModule(std::move(named), library.release(), entry), {}};
} catch (const std::bad_alloc&) {
  return {std::nullopt, "out of memory"};
}

}  // namespace v1
}  // namespace gesnpx
