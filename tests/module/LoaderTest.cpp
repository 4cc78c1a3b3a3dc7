/*
 * Checks which files the module loader accepts and how it words a refusal. Damaged copies of the
 * real driver are written to a scratch folder and loaded, and each must be turned away with the
 * reason that fits its fault. Further tests cover special files and bare file names, which have to
 * mean the current folder and not the system's library search path.
 */
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/string/CString.h"
#include "support/LoadedDriver.h"
#include "support/ScratchFolder.h"

namespace {

// The built module with one fault made in its bytes.
struct Damage {
  const char* name;
  // Changes the bytes in place, so each case starts from its own fresh copy of the driver.
  std::function<void(Bytes&)> make;
  const char* reason;
};

// Lists a case by its name instead of its bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

// Stores the low byte first, as a little-endian header expects: 8 becomes the bytes 08 00.
void Put16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The sizes aim at one check each. At 4096 bytes the headers survive but a segment ends outside
// the file; one byte more than the ELF header leaves no room for program headers; one byte less
// leaves no complete header. A count of 0xFFFF with 56-byte entries, as in 64-bit files, would
// need about 3.6 million bytes.
const Damage kDamages[] = {
    {"Truncated", [](Bytes& bytes) { bytes.resize(4096); },
     "not a loadable library (a loadable segment outside the file)"},
    {"HeaderOnly", [](Bytes& bytes) { bytes.resize(sizeof(ElfW(Ehdr)) + 1); },
     "not a loadable library (program headers outside the file)"},
    {"ShortHeader", [](Bytes& bytes) { bytes.resize(sizeof(ElfW(Ehdr)) - 1); },
     "not a loadable library (no ELF header)"},
    {"NoMagic", [](Bytes& bytes) { bytes[1] = 'X'; }, "not a loadable library (no ELF header)"},
    {"OtherClass",
     [](Bytes& bytes) {
       // Flips to whichever class the driver does not have, so the case works for 32-bit and
       // 64-bit builds.
       bytes[EI_CLASS] = bytes[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
     },
     "not a loadable library (built for another machine)"},
    {"OtherProgramHeaderSize",
     [](Bytes& bytes) { Put16(bytes, offsetof(ElfW(Ehdr), e_phentsize), 8); },
     "not a loadable library (program headers of an unknown size)"},
    {"TooManyProgramHeaders",
     [](Bytes& bytes) { Put16(bytes, offsetof(ElfW(Ehdr), e_phnum), 0xFFFF); },
     "not a loadable library (program headers outside the file)"},
};

class DamagedModuleTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedModuleTest, IsRefusedBeforeItIsMapped) {
  const ScratchFolder folder;
  Bytes bytes = ReadBytes(kDriverPath);
  // Cutting to 4096 bytes is only a truncation if the driver is longer; resize would otherwise pad
  // it with zeros.
  ASSERT_GT(bytes.size(), 4096u);
  GetParam().make(bytes);
  const std::string path = folder.Path("damaged.so");
  WriteBytes(path, bytes);
  const ModuleLoad load = LoadModule(path);
  EXPECT_FALSE(load.module);
  EXPECT_EQ(load.error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedModuleTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

TEST(LoaderTest, OnlyARegularFileIsOpenedAndNothingWaitsForAWriter) {
  const ScratchFolder folder;
  const std::string fifo = folder.Path("fifo.so");
  // Nobody opens this pipe for writing, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, folder.Root().string(), std::string("/dev/null")}) {
    EXPECT_EQ(LoadModule(path).error, "not a regular file") << path;
  }
  // A regular file used as a folder in the path makes the system report that it is not a
  // directory.
  EXPECT_EQ(LoadModule(GESNPX_SOURCE_DIR "/CMakeLists.txt/libgesnpx.so").error,
            "cannot open (Not a directory)");
}

// Makes a folder the current one for a scope.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    // Runs after the old folder has been stored, since the initializer list comes first. The
    // current folder belongs to the whole process.
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST(LoaderTest, ANameWithoutASlashIsTheFileInTheCurrentFolder) {
  const ScratchFolder folder;
  // Declared after the scratch folder and so destroyed before it, which means the process has left
  // the folder by the time that goes away.
  const InFolder inside(folder.Root());
  EXPECT_EQ(LoadModule("libgesnpx.so").error, "no such file")
      << "never the built module along the search path";

  std::filesystem::copy_file(GESNPX_LIBRARY_DIR "/libgesnpx-korrin.so", "libgesnpx.so");
  // This error can only come from the copied file, which has no entry point, and so proves that
  // the bare name reached the current folder.
  EXPECT_EQ(LoadModule("libgesnpx.so").error, "not a module: no entry point DllMain");

  // Another name: where freed libraries stay mapped, the loader hands back the one it already
  // has under a name.
  std::filesystem::copy_file(kDriverPath, "driver.so");
  ModuleLoad load = LoadModule("driver.so");
  ASSERT_TRUE(load.module) << load.error;
  // The module reports the path as it was given, without making it absolute.
  EXPECT_EQ(load.module->Path(), "driver.so");
  EXPECT_STREQ(*load.module->Data<CString>("Plc_Name"), "GE Series 90-30 SNPX - Rev A");
}

}  // namespace
