#include "StandardInput.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 16;

std::vector<char> ReadAll(std::string_view command) {
  std::vector<char> bytes;
  for (std::size_t read = kReadBlock; read == kReadBlock;) {
    const std::size_t size = bytes.size();
    bytes.resize(size + kReadBlock);
    read = std::fread(bytes.data() + size, 1, kReadBlock, stdin);
    bytes.resize(size + read);
  }
  if (std::ferror(stdin)) {
    throw std::runtime_error(std::string(command) + ": cannot read standard input");
  }
  return bytes;
}

}  // namespace

InputLines::InputLines(std::string_view command) : bytes_(ReadAll(command)) {
  if (!bytes_.empty() && bytes_.back() != '\n') {
    bytes_.push_back('\n');  // the last line, like every other, ends in one
  }
  for (char* start = bytes_.data(); start != bytes_.data() + bytes_.size();) {
    char* const newline =
        static_cast<char*>(std::memchr(start, '\n', bytes_.data() + bytes_.size() - start));
    if (std::memchr(start, '\0', newline - start)) {
      throw std::runtime_error(std::string(command) + ": line " +
                               std::to_string(lines_.size() + 1) + ": holds a NUL byte");
    }
    char* const end = newline != start && newline[-1] == '\r' ? newline - 1 : newline;
    *end = '\0';
    lines_.emplace_back(start, end - start);
    start = newline + 1;
  }
}
