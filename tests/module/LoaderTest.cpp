/*
 * Checks which files LoadModule refuses, and in what exact words, up to one plain load that
 * succeeds. Two tables of faults feed two parameterized tests: one edits the bytes of the built
 * driver, the other composes small images with LibraryImage. Both write the result into a scratch
 * folder, load it and compare the whole error text. The remaining tests cover a needed library
 * that is absent or of the wrong class, paths that are no regular file, and names without a slash,
 * which depend on the process's current folder.
 */
#include <elf.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/string/CString.h"
#include "support/LibraryImage.h"
#include "support/LoadedDriver.h"
#include "support/ScratchFolder.h"

namespace {

// The built module with one fault made in its bytes.
struct Damage {
  // Becomes part of the test's name, so it must be unique in its table and hold letters and digits
  // only, as GoogleTest demands.
  const char* name;
  // Edits the image in place and may also shorten it.
  std::function<void(Bytes&)> make;
  const char* reason;
};

// Lists a case by its name instead of its bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

// Low byte first, the order of the x86 images edited here: 0xFFFF fills both bytes, while 8 is
// stored as 08 00. Both offsets must lie inside the image.
void Put16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Gives the image another machine's class, byte order and machine number.
void Retarget(Bytes& bytes, unsigned char elfClass, unsigned char byteOrder,
              std::uint16_t machine) {
  bytes[EI_CLASS] = elfClass;
  bytes[EI_DATA] = byteOrder;
  // The offset from this build's header serves for the other class too: e_machine follows the 16
  // identification bytes and the two of e_type in both ELF classes.
  const std::size_t at = offsetof(ElfW(Ehdr), e_machine);
  const auto low = static_cast<std::uint8_t>(machine & 0xFF);
  const auto high = static_cast<std::uint8_t>(machine >> 8);
  // The machine number has to follow the byte order just declared, or a reader that honours it
  // would see another machine. EM_PPC64 is 21, so big-endian stores 00 15 in hex and little-endian
  // would store 15 00.
  bytes[at] = byteOrder == ELFDATA2LSB ? low : high;
  bytes[at + 1] = byteOrder == ELFDATA2LSB ? high : low;
}

// Picks the "other" class and the expected words, which take the build to be for x86-64 or i386.
constexpr bool kSixtyFourBit = sizeof(void*) == 8;

// The cut sizes each reach a different check: one byte less than the ELF header leaves no header,
// one byte more leaves a header whose program headers are gone, and 4096 bytes keep the program
// headers but lose part of a segment. 0x7777 is reported in decimal, as 30583.
const Damage kDamages[] = {
    {"Truncated", [](Bytes& bytes) { bytes.resize(4096); },
     "not a loadable library (a loadable segment outside the file)"},
    {"HeaderOnly", [](Bytes& bytes) { bytes.resize(sizeof(ElfW(Ehdr)) + 1); },
     "not a loadable library (program headers outside the file)"},
    {"ShortHeader", [](Bytes& bytes) { bytes.resize(sizeof(ElfW(Ehdr)) - 1); },
     "not a loadable library (no ELF header)"},
    {"NoMagic", [](Bytes& bytes) { bytes[1] = 'X'; }, "not a loadable library (no ELF header)"},
    {"OtherX86",
     [](Bytes& bytes) {
       // Class and machine change together, giving the consistent pair of the other x86
       // architecture.
       Retarget(bytes, kSixtyFourBit ? ELFCLASS32 : ELFCLASS64, ELFDATA2LSB,
                kSixtyFourBit ? EM_386 : EM_X86_64);
     },
     kSixtyFourBit ? "not a loadable library (built for i386)"
                   : "not a loadable library (built for x86-64)"},
    {"OtherClass",
     [](Bytes& bytes) {
       // The class alone changes here. The x86-64 machine number with the 32-bit class is what x32
       // uses; the i386 number with the 64-bit class names no such architecture, so the error
       // gives the bare number 3.
       bytes[EI_CLASS] = bytes[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
     },
     kSixtyFourBit ? "not a loadable library (built for x32)"
                   : "not a loadable library (built for another machine: ELF machine 3, "
                     "64-bit)"},
    {"Aarch64", [](Bytes& bytes) { Retarget(bytes, ELFCLASS64, ELFDATA2LSB, EM_AARCH64); },
     "not a loadable library (built for aarch64)"},
    {"BigEndianPowerPc64", [](Bytes& bytes) { Retarget(bytes, ELFCLASS64, ELFDATA2MSB, EM_PPC64); },
     "not a loadable library (built for ppc64)"},
    {"UnknownMachine", [](Bytes& bytes) { Retarget(bytes, ELFCLASS64, ELFDATA2LSB, 0x7777); },
     "not a loadable library (built for another machine: ELF machine 30583, 64-bit)"},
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
  // The Truncated case resizes to 4096 bytes, which would cut nothing from a driver of that size
  // or smaller.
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

// A library image with a fault that the dynamic loader would read past; this process loads it.
struct Malformed {
  const char* name;
  // Runs in the test's body, not when the table is set up, so the larger images exist only while
  // their own case runs.
  std::function<Bytes()> make;
  const char* reason;
};

void PrintTo(const Malformed& malformed, std::ostream* out) {
  *out << malformed.name;
}

// "\0libA.so\0": the one name at offset 1.
const std::string kOneName = std::string(1, '\0') + "libA.so" + '\0';

// kOneName is 9 bytes long: a NUL, the 7 letters of the name and a NUL. Offset 1 is therefore the
// valid name, and 9 is the first offset outside the table. The cases rely on kFarAway lying beyond
// both the image and its string table.
const Malformed kMalformed[] = {
    {"DynamicSectionOutsideTheSegments",
     [] { return LibraryImage().Strings(kOneName).Needing({1}).DynamicAt(kFarAway).Build(); },
     "not a loadable library (a dynamic section outside its loadable segments)"},
    {"TwoDynamicSections",
     [] {
       Bytes bytes = LibraryImage().Strings(kOneName).Needing({1}).Build();
       // The third program header, the stack's, becomes a second dynamic section.
       ElfW(Phdr) stack{};
       // Skips the ELF header and two program headers; for 64-bit that is 64 + 2 * 56 = 176. This
       // holds as long as the image keeps its program headers right behind the ELF header.
       const std::size_t at = sizeof(ElfW(Ehdr)) + 2 * sizeof stack;
       // Copied out and back because the bytes of a vector are not a program header object that
       // could be used through a cast pointer.
       std::memcpy(&stack, bytes.data() + at, sizeof stack);
       stack.p_type = PT_DYNAMIC;
       std::memcpy(bytes.data() + at, &stack, sizeof stack);
       return bytes;
     },
     "not a loadable library (more than one dynamic section)"},
    {"NoStringTable",
     [] { return LibraryImage().Strings(kOneName).Needing({1}).WithoutStringTable().Build(); },
     "not a loadable library (no string table)"},
    {"StringTableOutsideTheSegments",
     [] { return LibraryImage().Strings(kOneName).Needing({1}).StringsAt(kFarAway).Build(); },
     "not a loadable library (a string table outside its loadable segments)"},
    {"StringTablePastTheSegmentsEnd",
     [] {
       LibraryImage image;
       image.Strings(kOneName).Needing({1});
       const Bytes fitting = image.Build();
       // Built once to learn the size, then again with the table moved. For an image of N bytes
       // the 9-byte table starts at N - 8 and ends at N + 1, one byte too far. Moving the table
       // must not change the image's size for this to hold.
       return image.StringsAt(fitting.size() - kOneName.size() + 1).Build();
     },
     "not a loadable library (a string table outside its loadable segments)"},
    {"NeededNameOutsideTheStringTable",
     [] { return LibraryImage().Strings(kOneName).Needing({kFarAway}).Build(); },
     "not a loadable library (a needed library's name outside the string table)"},
    {"NeededNameAtTheStringTablesEnd",
     [] { return LibraryImage().Strings(kOneName).Needing({kOneName.size()}).Build(); },
     "not a loadable library (a needed library's name outside the string table)"},
    {"NeededNameRunningPastTheStringTable",
     [] {
       // Without its last NUL the table ends right behind "libA.so": the name starts inside it but
       // has no end there.
       return LibraryImage().Strings(kOneName.substr(0, kOneName.size() - 1)).Needing({1}).Build();
     },
     "not a loadable library (a needed library's name running past the string table)"},
    {"NeededNameLongerThanAPath",
     [] {
       // PATH_MAX counts the closing NUL, so a name of PATH_MAX letters is one longer than a path
       // can be.
       const std::string strings = '\0' + std::string(PATH_MAX, 'a') + '\0';
       return LibraryImage().Strings(strings).Needing({1}).Build();
     },
     "not a loadable library (a needed library's name longer than any path)"},
    // Each name is read apart from the others, in a buffer of its own bounded size.
    {"ManyNeededNamesLongerThanAPath",
     [] {
       // All 5,000 entries point at the same 100,000 letters; a copy for each would take 500 MB.
       const std::string strings = '\0' + std::string(100'000, 'a') + '\0';
       return LibraryImage().Strings(strings).Needing(std::vector<std::uint64_t>(5'000, 1)).Build();
     },
     "not a loadable library (a needed library's name longer than any path)"},
    // The dynamic loader reads these strings too, as it looks for a needed library.
    {"OwnNameOutsideTheStringTable",
     [] {
       return LibraryImage().Strings(kOneName).Needing({1}).Entry(DT_SONAME, kFarAway).Build();
     },
     "not a loadable library (the library's own name outside the string table)"},
    {"OwnNameLongerThanAPath",
     [] {
       // The long name is appended behind kOneName, so it starts at offset 9 while libA.so stays
       // valid at offset 1. That leaves the library's own name as the one fault.
       const std::string strings = kOneName + std::string(PATH_MAX, 'a') + '\0';
       return LibraryImage()
           .Strings(strings)
           .Needing({1})
           .Entry(DT_SONAME, kOneName.size())
           .Build();
     },
     "not a loadable library (the library's own name longer than any path)"},
    {"SearchPathOutsideTheStringTable",
     [] {
       return LibraryImage().Strings(kOneName).Needing({1}).Entry(DT_RUNPATH, kFarAway).Build();
     },
     "not a loadable library (a library search path outside the string table)"},
    {"OldSearchPathOutsideTheStringTable",
     [] { return LibraryImage().Strings(kOneName).Needing({1}).Entry(DT_RPATH, kFarAway).Build(); },
     "not a loadable library (a library search path outside the string table)"},
    {"SearchPathRunningPastTheStringTable",
     [] {
       // Three times PATH_MAX and no closing NUL. The error expected is the missing end and not
       // the length, since a search path can list several folders and so outgrow a single path.
       const std::string strings = kOneName + std::string(3 * PATH_MAX, 'a');
       return LibraryImage()
           .Strings(strings)
           .Needing({1})
           .Entry(DT_RUNPATH, kOneName.size())
           .Build();
     },
     "not a loadable library (a library search path running past the string table)"},
};

class MalformedModuleTest : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedModuleTest, IsRefusedBeforeTheDynamicLoaderReadsIt) {
  const ScratchFolder folder;
  const std::string path = folder.Path("malformed.so");
  // The image is built and written here; the load must then fail with exactly the reason of its
  // case, so a refusal for some other fault does not pass.
  WriteBytes(path, GetParam().make());
  const ModuleLoad load = LoadModule(path);
  EXPECT_FALSE(load.module);
  EXPECT_EQ(load.error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Faults, MalformedModuleTest, testing::ValuesIn(kMalformed),
                         [](const testing::TestParamInfo<Malformed>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

// The image of a library that needs libA.so and looks for it in its own folder first.
Bytes NeedsLibA() {
  // The dynamic loader replaces $ORIGIN with the folder of the library that carries it, here the
  // scratch folder. The string starts at offset 9, right behind kOneName.
  const std::string strings = kOneName + "$ORIGIN" + '\0';
  return LibraryImage().Strings(strings).Needing({1}).Entry(DT_RUNPATH, kOneName.size()).Build();
}

// "Cannot find" where the dynamic loader found no libA.so; where it found one built for the
// other class, its own words.
TEST(LoaderTest, ANeededLibraryIsCalledMissingOnlyWhereTheDynamicLoaderSaysSo) {
  const ScratchFolder folder;
  const std::string path = folder.Path("needs-a.so");
  WriteBytes(path, NeedsLibA());
  // The scratch folder holds no libA.so yet.
  EXPECT_EQ(LoadModule(path).error, "needs libA.so, which the dynamic loader cannot find");

  Bytes library = ReadBytes(GESNPX_LIBRARY_DIR "/libgesnpx-korrin.so");
  ASSERT_GT(library.size(), std::size_t{EI_CLASS});
  // Sets the class that this build does not have, so the file is found under the right name but
  // cannot be used.
  library[EI_CLASS] = kSixtyFourBit ? ELFCLASS32 : ELFCLASS64;
  WriteBytes(folder.Path("libA.so"), library);
  // needs-a.so is unchanged; the libA.so now beside it is what turns "cannot find" into "cannot
  // load".
  EXPECT_EQ(LoadModule(path).error,
            kSixtyFourBit ? "needs libA.so, which the dynamic loader cannot load (wrong ELF "
                            "class: ELFCLASS32)"
                          : "needs libA.so, which the dynamic loader cannot load (wrong ELF "
                            "class: ELFCLASS64)");
}

TEST(LoaderTest, OnlyARegularFileIsOpenedAndNothingWaitsForAWriter) {
  const ScratchFolder folder;
  const std::string fifo = folder.Path("fifo.so");
  // A plain open of a FIFO for reading waits until a writer comes. None does here, so a loader
  // that waited would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, folder.Root().string(), std::string("/dev/null")}) {
    EXPECT_EQ(LoadModule(path).error, "not a regular file") << path;
  }
  // CMakeLists.txt is a file used as a folder in this path, so the open itself fails and the
  // system's own words are expected.
  EXPECT_EQ(LoadModule(GESNPX_SOURCE_DIR "/CMakeLists.txt/libgesnpx.so").error,
            "cannot open (Not a directory)");
}

// Makes a folder the current one for a scope.
class InFolder {
 public:
  // The old folder is stored before the change, since members are initialized ahead of the
  // constructor's body. The current folder belongs to the whole process, so relative paths in
  // other threads move with it.
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  // A copy would restore the folder a second time, at some later moment.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST(LoaderTest, ANameWithoutASlashIsTheFileInTheCurrentFolder) {
  const ScratchFolder folder;
  // Declared after the scratch folder and so destroyed before it: the process has left the folder
  // by the time that is cleaned up.
  const InFolder inside(folder.Root());
  EXPECT_EQ(LoadModule("libgesnpx.so").error, "no such file")
      << "never the built module along the search path";

  // A library that is no module now bears the name. The error changes from a missing file to a
  // missing entry point, which shows that the file in the current folder was the one read.
  std::filesystem::copy_file(GESNPX_LIBRARY_DIR "/libgesnpx-korrin.so", "libgesnpx.so");
  EXPECT_EQ(LoadModule("libgesnpx.so").error, "not a module: no entry point DllMain");

  // Another name: where freed libraries stay mapped, the loader hands back the one it already
  // has under a name.
  std::filesystem::copy_file(kDriverPath, "driver.so");
  ModuleLoad load = LoadModule("driver.so");
  ASSERT_TRUE(load.module) << load.error;
  // The path stays as the caller gave it, not made absolute.
  EXPECT_EQ(load.module->Path(), "driver.so");
  EXPECT_STREQ(*load.module->Data<CString>("Plc_Name"), "GE Series 90-30 SNPX - Rev A");
}

}  // namespace
