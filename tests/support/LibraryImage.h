#pragma once

#include <link.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchFolder.h"

// An address far past where any library image lies, that either build can hold.
inline constexpr std::uint64_t kFarAway = std::uint64_t{1} << (sizeof(void*) == 8 ? 40 : 30);

// A shared library image of this build's own class and machine, as small as the dynamic loader
// maps it: one loadable segment holds the whole file, with the dynamic section (the needed
// libraries and any other entries, the symbol and string tables' addresses), a symbol table of
// the null symbol alone and the string table. Each address or offset left unset is the one that
// fits the image.
class LibraryImage {
 public:
  LibraryImage& Strings(std::string strings) {
    strings_ = std::move(strings);
    return *this;
  }
  // DT_NEEDED entries: offsets into the strings.
  LibraryImage& Needing(std::vector<std::uint64_t> names) {
    needed_ = std::move(names);
    return *this;
  }
  // One more dynamic entry, before the string table's.
  LibraryImage& Entry(std::int64_t tag, std::uint64_t value) {
    more_.emplace_back(tag, value);
    return *this;
  }
  LibraryImage& DynamicAt(std::uint64_t address) {
    dynamicAddress_ = address;
    return *this;
  }
  LibraryImage& StringsAt(std::uint64_t address) {
    stringsAddress_ = address;
    return *this;
  }
  LibraryImage& WithoutStringTable() {
    withStringTable_ = false;
    return *this;
  }

  Bytes Build() const;

 private:
  std::string strings_ = std::string(1, '\0');
  std::vector<std::uint64_t> needed_;
  std::vector<std::pair<std::int64_t, std::uint64_t>> more_;
  std::optional<std::uint64_t> dynamicAddress_;
  std::optional<std::uint64_t> stringsAddress_;
  bool withStringTable_ = true;
};
