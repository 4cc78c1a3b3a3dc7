#include "loader/ElfImage.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace gesnpx {
inline namespace v1 {

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Only a header of this process's own class and byte order can be read with these structures.
constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// A failed or short read counts as bytes the file does not have.
template <typename Record>
bool ReadAt(int descriptor, std::uint64_t offset, Record& record) noexcept {
  auto* bytes = reinterpret_cast<unsigned char*>(&record);
  std::size_t done = 0;
  while (done < sizeof record) {
    const ssize_t got =
        pread(descriptor, bytes + done, sizeof record - done, static_cast<off_t>(offset + done));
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

constexpr bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

}  // namespace

std::optional<std::string_view> ElfImageProblem(int descriptor, std::uint64_t size) noexcept {
  Header header{};
  if (!ReadAt(descriptor, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return "no ELF header";
  }
  if (header.e_ident[EI_CLASS] != kNativeClass || header.e_ident[EI_DATA] != kNativeByteOrder) {
    return "built for another machine";
  }
  if (header.e_phentsize != sizeof(ProgramHeader)) {
    return "program headers of an unknown size";
  }
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ProgramHeader);
  if (!Inside(header.e_phoff, tableSize, size)) {
    return "program headers outside the file";
  }
  for (std::uint64_t index = 0; index < header.e_phnum; ++index) {
    ProgramHeader segment{};
    if (!ReadAt(descriptor, header.e_phoff + index * sizeof segment, segment)) {
      return "program headers outside the file";
    }
    if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, size)) {
      return "a loadable segment outside the file";
    }
  }
  return std::nullopt;
}

}  // namespace v1
}  // namespace gesnpx
