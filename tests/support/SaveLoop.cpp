// save_loop PATH FIRST SECOND: saves over PATH in turn FIRST bytes of 'a' and SECOND bytes of
// 'b', for ever, writing one byte to standard output after each save; exits with 1 when a save
// fails. The kill tests end it at random points.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "gesnpx/platform/file/SafeSave.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    return 2;
  }
  const std::array<std::vector<BYTE>, 2> images{
      std::vector<BYTE>(std::strtoul(argv[2], nullptr, 10), 'a'),
      std::vector<BYTE>(std::strtoul(argv[3], nullptr, 10), 'b')};
  for (std::size_t turn = 0;; turn ^= 1) {
    if (!SaveFileSafely(argv[1], images[turn]) || ::write(STDOUT_FILENO, "s", 1) != 1) {
      return 1;
    }
  }
}
