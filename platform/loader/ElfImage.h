#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gesnpx {
inline namespace v1 {

// Why the library open at descriptor, size bytes long, cannot be mapped without touching bytes
// beyond its end, or nothing when its ELF header, its program headers and every loadable
// segment lie inside it. A segment past the end would be mapped all the same, and reading it
// would kill the process.
std::optional<std::string_view> ElfImageProblem(int descriptor, std::uint64_t size) noexcept;

// The libraries that the image, one ElfImageProblem passed, names as the ones it needs
// (DT_NEEDED), in its order; none where its dynamic section cannot be read.
std::vector<std::string> NeededLibraries(int descriptor, std::uint64_t size);

}  // namespace v1
}  // namespace gesnpx
