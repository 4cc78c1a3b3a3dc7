// plchost: the reference host. Loads the driver module as the editor does and drives its
// exports from the command line.
#include "FileSizeLimit.h"
#include "Plchost.h"

int main(int argc, char** argv) {
  KeepRunningPastTheFileSizeLimit();
  return RunPlchost(argc, argv);
}
