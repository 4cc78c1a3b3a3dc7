/*
 * Turns the entries, strings and address overrides gathered on a LibraryImage into the bytes of a
 * minimal ELF shared library. Build works out the offsets from the entry counts, fills the dynamic
 * entries with them, then copies everything into one buffer. The order there is ELF header,
 * program headers, dynamic section, one symbol, strings. The loadable segment starts at offset 0
 * and address 0, so a file offset also serves as an address.
 */
#include "support/LibraryImage.h"

#include <elf.h>

#include <cstring>

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using DynamicEntry = ElfW(Dyn);
using Symbol = ElfW(Sym);

constexpr std::size_t kProgramHeaders = 3;
constexpr std::uint64_t kPage = 0x1000;

template <typename Record>
void Put(Bytes& bytes, std::size_t offset, const Record& record) {
  std::memcpy(bytes.data() + offset, &record, sizeof record);
}

}  // namespace

Bytes LibraryImage::Build() const {
  std::vector<DynamicEntry> dynamic;
  const auto add = [&dynamic](std::int64_t tag, std::uint64_t value) {
    DynamicEntry entry{};
    entry.d_tag = static_cast<decltype(entry.d_tag)>(tag);
    entry.d_un.d_val = static_cast<decltype(entry.d_un.d_val)>(value);
    dynamic.push_back(entry);
  };
  const std::size_t dynamicAt = sizeof(Header) + kProgramHeaders * sizeof(ProgramHeader);
  // Must equal the number of add calls below, since symbolsAt and stringsAt rest on it; the 4
  // includes DT_SYMENT. One needed name with a string table gives 1 + 0 + 1 + 4 = 6.
  const std::size_t entries =
      needed_.size() + more_.size() + (withStringTable_ ? 1 : 0) + 4;  // symbols, DT_STRSZ, DT_NULL
  // The symbol table holds the null symbol alone: the dynamic loader relocates through it.
  const std::size_t symbolsAt = dynamicAt + entries * sizeof(DynamicEntry);
  const std::size_t stringsAt = symbolsAt + sizeof(Symbol);
  for (const std::uint64_t name : needed_) {
    add(DT_NEEDED, name);
  }
  for (const auto& [tag, value] : more_) {
    add(tag, value);
  }
  add(DT_SYMTAB, symbolsAt);
  add(DT_SYMENT, sizeof(Symbol));
  if (withStringTable_) {
    // An override changes only the recorded address; the strings are still copied to stringsAt.
    add(DT_STRTAB, stringsAddress_.value_or(stringsAt));
  }
  add(DT_STRSZ, strings_.size());
  add(DT_NULL, 0);

  // The buffer starts zeroed, which already forms the null symbol, so nothing writes it later.
  Bytes bytes(stringsAt + strings_.size());
  Header header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_DYN;
  header.e_machine = sizeof(void*) == 8 ? EM_X86_64 : EM_386;  // the builds are x86's
  header.e_version = EV_CURRENT;
  header.e_phoff = sizeof(Header);
  header.e_ehsize = sizeof(Header);
  header.e_phentsize = sizeof(ProgramHeader);
  header.e_phnum = kProgramHeaders;
  Put(bytes, 0, header);

  ProgramHeader load{};
  load.p_type = PT_LOAD;
  load.p_flags = PF_R;
  load.p_filesz = load.p_memsz = bytes.size();
  load.p_align = kPage;
  ProgramHeader dynamicHeader{};
  dynamicHeader.p_type = PT_DYNAMIC;
  dynamicHeader.p_flags = PF_R;
  dynamicHeader.p_offset = dynamicAt;
  // Only the address can be overridden; p_offset keeps naming the real place in the file.
  dynamicHeader.p_vaddr =
      static_cast<decltype(dynamicHeader.p_vaddr)>(dynamicAddress_.value_or(dynamicAt));
  dynamicHeader.p_filesz = dynamicHeader.p_memsz = dynamic.size() * sizeof(DynamicEntry);
  dynamicHeader.p_align = sizeof(void*);
  // Without it the dynamic loader would make the stack executable for the library.
  ProgramHeader stack{};
  stack.p_type = PT_GNU_STACK;
  stack.p_flags = PF_R | PF_W;
  Put(bytes, sizeof(Header), load);
  Put(bytes, sizeof(Header) + sizeof(ProgramHeader), dynamicHeader);
  Put(bytes, sizeof(Header) + 2 * sizeof(ProgramHeader), stack);

  std::memcpy(bytes.data() + dynamicAt, dynamic.data(), dynamic.size() * sizeof(DynamicEntry));
  std::memcpy(bytes.data() + stringsAt, strings_.data(), strings_.size());
  return bytes;
}
