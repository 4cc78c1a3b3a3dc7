#include "loader/ElfImage.h"

#include <dlfcn.h>
#include <elf.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>

namespace gesnpx {
inline namespace v1 {

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using DynamicEntry = ElfW(Dyn);
using Extent = ElfImage::Extent;

// What an image is built for, as its header says before its class decides the header's layout.
struct Target {
  std::uint16_t machine;
  unsigned char elfClass;
  unsigned char byteOrder;
  bool operator==(const Target&) const = default;
};

struct Machine {
  Target target;
  std::string_view name;
};

// The machines a module is most likely built for by mistake, by the names Debian gives them.
constexpr std::array kMachines{
    Machine{{EM_X86_64, ELFCLASS64, ELFDATA2LSB}, "x86-64"},
    Machine{{EM_386, ELFCLASS32, ELFDATA2LSB}, "i386"},
    Machine{{EM_X86_64, ELFCLASS32, ELFDATA2LSB}, "x32"},
    Machine{{EM_AARCH64, ELFCLASS64, ELFDATA2LSB}, "aarch64"},
    Machine{{EM_ARM, ELFCLASS32, ELFDATA2LSB}, "arm"},
    Machine{{EM_RISCV, ELFCLASS64, ELFDATA2LSB}, "riscv64"},
    Machine{{EM_PPC64, ELFCLASS64, ELFDATA2LSB}, "ppc64el"},
    Machine{{EM_PPC64, ELFCLASS64, ELFDATA2MSB}, "ppc64"},
    Machine{{EM_PPC, ELFCLASS32, ELFDATA2MSB}, "powerpc"},
    Machine{{EM_S390, ELFCLASS64, ELFDATA2MSB}, "s390x"},
    Machine{{EM_MIPS, ELFCLASS64, ELFDATA2LSB}, "mips64el"},
    Machine{{EM_MIPS, ELFCLASS32, ELFDATA2LSB}, "mipsel"},
    Machine{{EM_LOONGARCH, ELFCLASS64, ELFDATA2LSB}, "loong64"},
    Machine{{EM_SPARCV9, ELFCLASS64, ELFDATA2MSB}, "sparc64"},
};

// The header's identification and the two fields after it, whose place no class changes.
using Identity = std::array<unsigned char, EI_NIDENT + 4>;

Target TargetOf(const Identity& identity) {
  const unsigned first = identity[EI_NIDENT + 2];
  const unsigned second = identity[EI_NIDENT + 3];
  const unsigned char byteOrder = identity[EI_DATA];
  const unsigned machine = byteOrder == ELFDATA2MSB ? first << 8 | second : second << 8 | first;
  return {static_cast<std::uint16_t>(machine), identity[EI_CLASS], byteOrder};
}

// The machine this library was built for, from its own header where the dynamic loader mapped
// it: a module must be built for the same.
const Target& OwnTarget() {
  static const Target own = [] {
    Dl_info info{};
    dladdr(&kMachines, &info);
    const auto* header = static_cast<const Header*>(info.dli_fbase);
    return Target{header->e_machine, header->e_ident[EI_CLASS], header->e_ident[EI_DATA]};
  }();
  return own;
}

std::string BuiltFor(const Target& target) {
  const auto known = std::ranges::find(kMachines, target, &Machine::target);
  if (known != kMachines.end()) {
    return "built for " + std::string(known->name);
  }
  const std::string_view width = target.elfClass == ELFCLASS64   ? ", 64-bit"
                                 : target.elfClass == ELFCLASS32 ? ", 32-bit"
                                                                 : "";
  return "built for another machine: ELF machine " + std::to_string(target.machine) +
         std::string(width);
}

// A failed or short read counts as bytes the file does not have.
bool ReadBytesAt(int descriptor, std::uint64_t offset, std::span<std::byte> bytes) noexcept {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = pread(descriptor, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

template <typename Record>
bool ReadAt(int descriptor, std::uint64_t offset, Record& record) noexcept {
  return ReadBytesAt(descriptor, offset, std::as_writable_bytes(std::span(&record, 1)));
}

constexpr bool Inside(const Extent& extent, std::uint64_t size) {
  return extent.offset <= size && extent.length <= size - extent.offset;
}

// Hands the table's records to visit, a batch at a time, while visit answers true. False where
// the file does not hold the table.
template <typename Record, typename Visit>
bool ReadEach(int descriptor, const Extent& table, Visit visit) noexcept {
  constexpr std::uint64_t kBatch = 64;
  std::array<Record, kBatch> batch{};
  const std::uint64_t count = table.length / sizeof(Record);
  for (std::uint64_t first = 0; first < count; first += kBatch) {
    const auto taken = static_cast<std::size_t>(std::min(kBatch, count - first));
    if (!ReadBytesAt(descriptor, table.offset + first * sizeof(Record),
                     std::as_writable_bytes(std::span(batch.data(), taken)))) {
      return false;
    }
    for (std::size_t index = 0; index < taken; ++index) {
      if (!visit(batch[index])) {
        return true;
      }
    }
  }
  return true;
}

// Hands each entry of the dynamic section before its end (DT_NULL) to visit, while visit
// answers true.
template <typename Visit>
bool ReadEntries(int descriptor, const Extent& dynamic, Visit visit) noexcept {
  return ReadEach<DynamicEntry>(descriptor, dynamic, [&](const DynamicEntry& entry) {
    return entry.d_tag != DT_NULL && visit(entry);
  });
}

// Longer than any path a file can be opened by, with its terminating NUL.
constexpr std::size_t kLongestName = PATH_MAX;
using NameBuffer = std::array<char, kLongestName>;

enum class StringFault { kOutside, kUnended, kTooLong };

struct String {
  std::string_view text;  // where it fits the buffer
  std::optional<StringFault> fault;
};

// The string at offset in the string table, no longer than longest with its NUL, read into the
// buffer a little at a time; a string longer than the buffer wraps round in it and is told by
// its fault alone.
String ReadString(int descriptor, const Extent& strings, std::uint64_t offset,
                  std::uint64_t longest, NameBuffer& buffer) noexcept {
  if (offset >= strings.length) {
    return {{}, StringFault::kOutside};
  }
  const std::uint64_t left = strings.length - offset;
  const std::uint64_t limit = std::min(left, longest);
  constexpr std::size_t kStep = 256;
  static_assert(kLongestName % kStep == 0);
  for (std::uint64_t done = 0; done < limit;) {
    const auto into = static_cast<std::size_t>(done % kLongestName);
    const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(kStep, limit - done));
    if (!ReadBytesAt(descriptor, strings.offset + offset + done,
                     std::as_writable_bytes(std::span(buffer.data() + into, taken)))) {
      return {{}, StringFault::kOutside};
    }
    if (const void* end = std::memchr(buffer.data() + into, '\0', taken)) {
      const auto length =
          done + static_cast<std::uint64_t>(static_cast<const char*>(end) - (buffer.data() + into));
      if (length >= kLongestName) {
        return {};
      }
      return {std::string_view(buffer.data(), static_cast<std::size_t>(length)), {}};
    }
    done += taken;
  }
  return {{}, left > longest ? StringFault::kTooLong : StringFault::kUnended};
}

// The entries whose strings the dynamic loader reads as it loads the library: the names are
// paths or parts of one, a search path is a list of them.
struct StringEntry {
  decltype(DynamicEntry::d_tag) tag;
  std::string_view what;
  std::uint64_t longest;
};
constexpr std::uint64_t kUnbounded = UINT64_MAX;
constexpr std::array kStringEntries{
    StringEntry{DT_NEEDED, "a needed library's name", kLongestName},
    StringEntry{DT_SONAME, "the library's own name", kLongestName},
    StringEntry{DT_RPATH, "a library search path", kUnbounded},
    StringEntry{DT_RUNPATH, "a library search path", kUnbounded},
};

constexpr std::string_view FaultText(StringFault fault) {
  switch (fault) {
    case StringFault::kOutside:
      return " outside the string table";
    case StringFault::kUnended:
      return " running past the string table";
    case StringFault::kTooLong:
      return " longer than any path";
  }
  return {};
}

}  // namespace

ElfImage::ElfImage(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {
  if (std::optional<std::string> problem = Check()) {
    problem_ = std::move(*problem);
  }
}

std::optional<std::string> ElfImage::Check() {
  Identity identity{};
  if (!ReadBytesAt(descriptor_, 0, std::as_writable_bytes(std::span(identity))) ||
      std::memcmp(identity.data(), ELFMAG, SELFMAG) != 0) {
    return "no ELF header";
  }
  if (const Target target = TargetOf(identity); target != OwnTarget()) {
    return BuiltFor(target);
  }
  Header header{};
  if (!ReadAt(descriptor_, 0, header)) {
    return "no ELF header";
  }
  if (header.e_phentsize != sizeof(ProgramHeader)) {
    return "program headers of an unknown size";
  }
  const Extent programHeaders{header.e_phoff,
                              std::uint64_t{header.e_phnum} * sizeof(ProgramHeader)};
  if (!Inside(programHeaders, size_)) {
    return "program headers outside the file";
  }

  std::optional<std::string_view> problem;
  std::optional<ProgramHeader> dynamic;
  const bool read =
      ReadEach<ProgramHeader>(descriptor_, programHeaders, [&](const ProgramHeader& segment) {
        if (segment.p_type == PT_LOAD && !Inside({segment.p_offset, segment.p_filesz}, size_)) {
          problem = "a loadable segment outside the file";
        } else if (segment.p_type == PT_DYNAMIC && dynamic) {
          problem = "more than one dynamic section";
        } else if (segment.p_type == PT_DYNAMIC) {
          dynamic = segment;
        }
        return !problem;
      });
  if (!read) {
    return "program headers outside the file";
  }
  if (problem) {
    return std::string(*problem);
  }
  if (!dynamic) {
    return std::nullopt;  // the dynamic loader says so itself
  }

  // What the dynamic loader reads by address, a loadable segment must hold in the file: the
  // place in the file is the segment's offset plus the distance into the segment.
  const auto inFile = [&](std::uint64_t address, std::uint64_t length) {
    std::optional<Extent> found;
    ReadEach<ProgramHeader>(descriptor_, programHeaders, [&](const ProgramHeader& segment) {
      const std::uint64_t into = address - segment.p_vaddr;
      if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && into <= segment.p_filesz &&
          length <= segment.p_filesz - into) {
        found = Extent{segment.p_offset + into, length};
      }
      return !found;
    });
    return found;
  };
  dynamic_ = inFile(dynamic->p_vaddr, dynamic->p_memsz);
  if (!dynamic_) {
    return "a dynamic section outside its loadable segments";
  }

  std::optional<std::uint64_t> stringsAddress;
  std::uint64_t stringsSize = 0;
  if (!ReadEntries(descriptor_, *dynamic_, [&](const DynamicEntry& entry) {
        if (entry.d_tag == DT_STRTAB) {
          stringsAddress = entry.d_un.d_ptr;
        } else if (entry.d_tag == DT_STRSZ) {
          stringsSize = entry.d_un.d_val;
        }
        return true;
      })) {
    return "a dynamic section outside its loadable segments";
  }
  if (!stringsAddress) {
    return "no string table";
  }
  const std::optional<Extent> strings = inFile(*stringsAddress, stringsSize);
  if (!strings) {
    return "a string table outside its loadable segments";
  }
  strings_ = *strings;

  NameBuffer buffer;
  const StringEntry* faulty = nullptr;
  StringFault fault{};
  ReadEntries(descriptor_, *dynamic_, [&](const DynamicEntry& entry) {
    const auto* kind = std::ranges::find(kStringEntries, entry.d_tag, &StringEntry::tag);
    if (kind == kStringEntries.end()) {
      return true;
    }
    const String string =
        ReadString(descriptor_, strings_, entry.d_un.d_val, kind->longest, buffer);
    if (string.fault) {
      faulty = kind;
      fault = *string.fault;
    }
    return !faulty;
  });
  if (faulty) {
    return std::string(faulty->what) + std::string(FaultText(fault));
  }
  return std::nullopt;
}

std::optional<std::size_t> ElfImage::NeededNameAtStart(std::string_view text) const noexcept {
  if (!problem_.empty() || !dynamic_) {
    return std::nullopt;
  }
  std::optional<std::size_t> length;
  NameBuffer buffer;
  ReadEntries(descriptor_, *dynamic_, [&](const DynamicEntry& entry) {
    if (entry.d_tag == DT_NEEDED) {
      const String name = ReadString(descriptor_, strings_, entry.d_un.d_val, kLongestName, buffer);
      if (!name.fault && text.starts_with(name.text) &&
          text.substr(name.text.size()).starts_with(": ")) {
        length = name.text.size();
      }
    }
    return !length;
  });
  return length;
}

}  // namespace v1
}  // namespace gesnpx
