/*
 * Reads from an ELF file whether its mapped parts lie inside it and which libraries it asks for.
 * Both entry points take the header at offset 0 and walk the program headers; NeededLibraries then
 * follows the dynamic section to the string table that holds the names. It repeats none of the
 * checks on magic, class or header entry size, so ElfImageProblem has to pass the same file first.
 * Reading goes through pread, so the caller's descriptor keeps its position.
 */
#include "loader/ElfImage.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <span>

namespace gesnpx {
inline namespace v1 {

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using DynamicEntry = ElfW(Dyn);

// Only a header of this process's own class and byte order can be read with these structures.
constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// A failed or short read counts as bytes the file does not have.
bool ReadBytesAt(int descriptor, std::uint64_t offset, std::span<char> bytes) noexcept {
  std::size_t done = 0;
  // pread may deliver fewer bytes than asked, so each round goes on behind what has arrived.
  while (done < bytes.size()) {
    const ssize_t got = pread(descriptor, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // 0 is the end of the file; taken as progress, it would keep the loop running forever.
    if (got <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// The bytes land in the record as they are, so Record must be a plain structure in the file's own
// layout. After false it may be partly filled.
template <typename Record>
bool ReadAt(int descriptor, std::uint64_t offset, Record& record) noexcept {
  return ReadBytesAt(descriptor, offset,
                     std::span(reinterpret_cast<char*>(&record), sizeof record));
}

// Subtracting only after the first comparison keeps offset + length from wrapping. With size 100,
// offset 90 and length 20, 20 <= 10 fails; offset 100 with length 0 passes.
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
  // The loop below steps by sizeof(ProgramHeader), so another entry size would make it read fields
  // from the wrong places.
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
    // p_filesz counts, not p_memsz: what a segment has in memory beyond its file bytes is filled
    // with zeros and needs nothing from the file.
    if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, size)) {
      return "a loadable segment outside the file";
    }
  }
  return std::nullopt;
}

std::vector<std::string> NeededLibraries(int descriptor, std::uint64_t size) {
  Header header{};
  if (!ReadAt(descriptor, 0, header)) {
    return {};
  }
  std::vector<ProgramHeader> segments(header.e_phnum);
  for (std::size_t index = 0; index < segments.size(); ++index) {
    if (!ReadAt(descriptor, header.e_phoff + index * sizeof(ProgramHeader), segments[index])) {
      return {};
    }
  }
  const auto dynamic = std::ranges::find(segments, PT_DYNAMIC, &ProgramHeader::p_type);
  if (dynamic == segments.end() || !Inside(dynamic->p_offset, dynamic->p_filesz, size)) {
    return {};
  }
  std::vector<std::uint64_t> names;  // offsets into the string table
  // Without their tags both stay 0, and a table of size 0 drops each name at the end.
  std::uint64_t tableAddress = 0;
  std::uint64_t tableSize = 0;
  // An incomplete entry at the end of the section is left out.
  for (std::uint64_t at = 0; at + sizeof(DynamicEntry) <= dynamic->p_filesz;
       at += sizeof(DynamicEntry)) {
    DynamicEntry entry{};
    if (!ReadAt(descriptor, dynamic->p_offset + at, entry) || entry.d_tag == DT_NULL) {
      break;
    }
    // DT_NEEDED entries may come before DT_STRTAB, so their offsets are kept until the table has
    // been read.
    if (entry.d_tag == DT_NEEDED) {
      names.push_back(entry.d_un.d_val);
    } else if (entry.d_tag == DT_STRTAB) {
      tableAddress = entry.d_un.d_ptr;
    } else if (entry.d_tag == DT_STRSZ) {
      tableSize = entry.d_un.d_val;
    }
  }
  // The string table is named by its address once loaded: the loadable segment that holds it
  // gives its place in the file.
  const auto holder = std::ranges::find_if(segments, [&](const ProgramHeader& segment) {
    return segment.p_type == PT_LOAD && tableAddress >= segment.p_vaddr &&
           tableAddress - segment.p_vaddr < segment.p_filesz;
  });
  if (holder == segments.end()) {
    return {};
  }
  // For a segment at file offset 0x1000 and address 0x2000, a table at address 0x2400 starts at
  // 0x1400 in the file.
  const std::uint64_t tableOffset = holder->p_offset + (tableAddress - holder->p_vaddr);
  // Checked before the allocation, so that a wrong DT_STRSZ cannot ask for more memory than the
  // file is long.
  if (!Inside(tableOffset, tableSize, size)) {
    return {};
  }
  std::string table(static_cast<std::size_t>(tableSize), '\0');
  if (!ReadBytesAt(descriptor, tableOffset, table)) {
    return {};
  }
  std::vector<std::string> needed;
  for (const std::uint64_t name : names) {
    if (name < table.size()) {
      // The name runs to its NUL; the string's own terminator stops one that the table leaves
      // open.
      needed.emplace_back(table.c_str() + name);
    }
  }
  return needed;
}

}  // namespace v1
}  // namespace gesnpx
