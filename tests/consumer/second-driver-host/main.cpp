// An editor that loads many drivers: the first is opened RTLD_GLOBAL, so its names come first
// in every later lookup; the second is a copy of the module beside it (another file, the same
// names). Each must read and write its own data.
#include <dlfcn.h>

#include <gesnpx/exports.h>
#include <gesnpx/host.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

void Report(const char* which, const gesnpx::LoadedModule& module) {
  gesnpx::PlcDetailsRecord details{};
  module.Entry<gesnpx::PlcDetailsFunction>("PlcDetails")(&details);
  std::printf("%s: '%s', manufacturer %d\n", which, details.displayName.GetString(),
              details.mfgCode);
}

}  // namespace

int main() {
  const std::filesystem::path first = GESNPX_MODULE_PATH;
  const std::filesystem::path second = first.parent_path() / "libgesnpx-second-driver.so";
  std::filesystem::copy_file(first, second, std::filesystem::copy_options::overwrite_existing);
  void* global = dlopen(first.c_str(), RTLD_NOW | RTLD_GLOBAL);
  gesnpx::ModuleLoad one = gesnpx::LoadModule(first.string());
  gesnpx::ModuleLoad two = gesnpx::LoadModule(second.string());
  std::filesystem::remove(second);
  if (!global || !one.module || !two.module) {
    std::fprintf(stderr, "cannot load: %s %s\n", one.error.c_str(), two.error.c_str());
    return 1;
  }
  *one.module->Data<std::uint8_t>("Plc_Mfg_Code") = 99;
  Report("first", *one.module);
  Report("second", *two.module);
  two.module->Free();
  Report("first, the second freed", *one.module);
  one.module->Free();
  dlclose(global);
  return 0;
}
