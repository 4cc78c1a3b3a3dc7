// A host of an integrator's own, built against the installed package alone: it installs its
// message presenter and the headless window backend, loads the installed module, prints its
// display name, and opens the settings dialog on the file named on its command line, cancelled
// at once by the user actions it scripts.
#include <gesnpx/exports.h>
#include <gesnpx/host.h>

#include <cstddef>
#include <cstdio>
#include <string_view>

// The host's own presenter: it counts the messages and answers OK.
class Messages : public gesnpx::MessagePresenter {
 public:
  int Present(std::string_view /*text*/, gesnpx::UINT /*style*/, gesnpx::UINT /*help*/) override {
    ++count;
    return gesnpx::IDOK;
  }
  std::size_t count = 0;
};

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host FILE\n");
    return 2;
  }
  // Installed before any module is loaded, as a host does at start-up.
  Messages messages;
  const gesnpx::ScopedMessagePresenter presenter(messages);
  // The builders, and the aggregate with its defaults, under the strict warnings of this build.
  gesnpx::HeadlessBackend backend({gesnpx::UserAction{gesnpx::UserActionKind::Dump, 0},
                                   gesnpx::Press(gesnpx::DialogKey::Escape)});
  const gesnpx::ScopedWindowBackend installed(backend);

  gesnpx::ModuleLoad load = gesnpx::LoadModule(GESNPX_MODULE_PATH);
  if (!load.module) {
    std::fprintf(stderr, "cannot load %s: %s\n", GESNPX_MODULE_PATH, load.error.c_str());
    return 1;
  }
  gesnpx::PlcDetailsRecord details{};
  load.module->Entry<gesnpx::PlcDetailsFunction>("PlcDetails")(&details);
  std::printf("%s\n", details.displayName.GetString());

  const bool launched =
      load.module->Entry<gesnpx::LaunchFunction>("LaunchObject")(gesnpx::CString(argv[1]));
  std::printf("launch %s, %zu messages\n", launched ? "true" : "false", messages.count);
  return 0;
}
