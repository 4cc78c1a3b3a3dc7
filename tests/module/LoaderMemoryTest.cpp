#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gesnpx/platform/loader/ModuleLoader.h"
#include "instrumentation/AllocationCounter.h"
#include "support/LibraryImage.h"
#include "support/LoadedDriver.h"
#include "support/ScratchFolder.h"

namespace {

// 5,000 needed libraries, each named by one long path that leads nowhere: the loader reads the
// names to tell which one the dynamic loader missed, each in a buffer of its own bounded size,
// never the whole string table or a copy of each name.
TEST(LoaderMemoryTest, ReadingManyLongNeededNamesTakesLittleMemory) {
  const ScratchFolder folder;
  std::string name;
  while (name.size() < 3'000) {
    name += '/' + std::string(200, 'a');  // each part shorter than a file name can be
  }
  const std::string path = folder.Path("needs-many.so");
  WriteBytes(path, LibraryImage()
                       .Strings('\0' + name + '\0')
                       .Needing(std::vector<std::uint64_t>(5'000, 1))
                       .Build());
  const std::size_t before = AllocatedBytes();
  const ModuleLoad load = LoadModule(path);
  const std::size_t taken = AllocatedBytes() - before;
  EXPECT_EQ(load.error, "needs " + name + ", which the dynamic loader cannot find");
  EXPECT_LT(taken, std::size_t{64} << 10);
}

TEST(LoaderMemoryTest, OutOfMemoryIsAFailedLoadAndNoException) {
  ModuleLoad load;
  {
    const RefusedAllocations refused;
    load = LoadModule(kDriverPath);
  }
  EXPECT_FALSE(load.module);
  EXPECT_EQ(load.error, "out of memory");
  const ModuleLoad again = LoadModule(kDriverPath);
  EXPECT_TRUE(again.module) << again.error;
}

}  // namespace
