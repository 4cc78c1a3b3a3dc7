// Loads the module beside the host's own Plc_Name and Plc_Mfg_Code, then prints what each of
// them holds and what the module reports.
#include <gesnpx/exports.h>
#include <gesnpx/host.h>

#include <cstdio>

int main() {
  gesnpx::ModuleLoad load = gesnpx::LoadModule(GESNPX_MODULE_PATH);
  if (!load.module) {
    std::fprintf(stderr, "cannot load %s: %s\n", GESNPX_MODULE_PATH, load.error.c_str());
    return 1;
  }
  gesnpx::PlcDetailsRecord details{};
  load.module->Entry<gesnpx::PlcDetailsFunction>("PlcDetails")(&details);
  std::printf("host: Plc_Name '%s', Plc_Mfg_Code %d\n", Plc_Name.GetString(), Plc_Mfg_Code);
  std::printf("module: Plc_Name '%s', Plc_Mfg_Code %d\n",
              load.module->Data<gesnpx::CString>("Plc_Name")->GetString(),
              *load.module->Data<std::uint8_t>("Plc_Mfg_Code"));
  std::printf("details: '%s', manufacturer %d\n", details.displayName.GetString(), details.mfgCode);
  return 0;
}
