#include "file/CarriedAttributes.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

namespace gesnpx {
inline namespace v1 {

namespace {

// Carried as a whole by CopyAccessAcl; the default ACL belongs to folders only.
constexpr std::string_view kAccessAcl = "system.posix_acl_access";
constexpr std::string_view kDefaultAcl = "system.posix_acl_default";
constexpr int kSizeAttempts = 8;  // for a list or value that grows between asking and reading

// What read(buffer, size) gives, with a buffer of the size that read(nullptr, 0) announces;
// asked again while it keeps growing in between. Nothing on an error, errno telling which.
template <typename Read>
std::optional<std::vector<char>> ReadWhole(Read read) {
  for (int attempt = 0; attempt < kSizeAttempts; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) {
      return std::nullopt;
    }
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const ssize_t got = read(buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<std::size_t>(got));
      return buffer;
    }
    if (errno != ERANGE) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

bool CarryExtendedAttributes(FileSystem& system, int from, int to) {
  const std::optional<std::vector<char>> names = ReadWhole(
      [&](char* buffer, std::size_t size) { return system.ListXattr(from, buffer, size); });
  if (!names) {
    return errno == ENOTSUP;  // a file system that keeps none
  }
  // The names follow each other, each ended by a NUL.
  std::string_view rest(names->data(), names->size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) {
      return false;
    }
    const char* name = rest.data();  // ended by its NUL
    const std::string_view view = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (view == kAccessAcl || view == kDefaultAcl) {
      continue;
    }
    const std::optional<std::vector<char>> value = ReadWhole(
        [&](char* buffer, std::size_t size) { return system.GetXattr(from, name, buffer, size); });
    if (!value || system.SetXattr(to, name, value->data(), value->size()) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CarryAttributes(FileSystem& system, int from, int to) {
  return CarryExtendedAttributes(system, from, to) && system.CopyAccessAcl(from, to) == 0;
}

}  // namespace v1
}  // namespace gesnpx
