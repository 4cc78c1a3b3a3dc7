#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gesnpx {
inline namespace v1 {

// A library's ELF image, read through its descriptor a bounded buffer at a time: whatever the
// file holds, the reader's memory stays within a few pages.
class ElfImage {
 public:
  // Checks the image open at descriptor, size bytes long, for what the dynamic loader would
  // read past or take for this machine's: its ELF header, program headers and loadable
  // segments inside the file, its dynamic section and string table inside its loadable
  // segments, and the strings it reads as it loads the library (the names of the needed
  // libraries and its own, no longer than a path, and its search paths) inside the string table.
  ElfImage(int descriptor, std::uint64_t size);

  // Why dlopen must not be given the image; empty when nothing is wrong with it.
  const std::string& Problem() const noexcept { return problem_; }

  // For an image without a problem: how long the name of the needed library (DT_NEEDED) is
  // that text begins with, followed by ": ", if one is.
  std::optional<std::size_t> NeededNameAtStart(std::string_view text) const noexcept;

  // Where a table lies in the file.
  struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };

 private:
  std::optional<std::string> Check();

  int descriptor_;
  std::uint64_t size_;
  std::optional<Extent> dynamic_;
  Extent strings_;
  std::string problem_;
};

}  // namespace v1
}  // namespace gesnpx
