// Calls the module's file exports through the platform loader, then tells whether the host's
// own CFile ran, whether a descriptor was left open and whether the file is still locked.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gesnpx/exports.h>
#include <gesnpx/host.h>

#include <cstdio>

extern int hostFileCalls;

namespace {

int OpenDescriptors() {
  int count = 0;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (readdir(folder)) {
      ++count;
    }
    closedir(folder);
  }
  return count;
}

bool LockedByAnother(const char* path) {
  const int descriptor = open(path, O_RDWR);
  const bool locked = descriptor < 0 || flock(descriptor, LOCK_EX | LOCK_NB) != 0;
  if (descriptor >= 0) {
    close(descriptor);
  }
  return locked;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host FILE\n");
    return 2;
  }
  gesnpx::ModuleLoad load = gesnpx::LoadModule(GESNPX_MODULE_PATH);
  if (!load.module) {
    std::fprintf(stderr, "cannot load %s: %s\n", GESNPX_MODULE_PATH, load.error.c_str());
    return 1;
  }
  const gesnpx::CString path(argv[1]);
  const int before = OpenDescriptors();
  const auto call = [&](const char* name) {
    return load.module->Entry<gesnpx::AtrFileFunction>(name)(path);
  };
  const bool created = call("CreateAtrFileWithDefaultAttributes");
  const bool exists = call("IsAtrFileExist");
  const bool matching = call("IsAtrFileMatchingWithPLCDll");
  std::printf("create %d, exist %d, match %d\n", created, exists, matching);
  std::printf("descriptors left %d, locked %d, host CFile calls %d\n", OpenDescriptors() - before,
              LockedByAnother(argv[1]), hostFileCalls);
  return 0;
}
