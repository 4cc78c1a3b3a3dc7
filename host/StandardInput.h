#pragma once

#include <string_view>
#include <vector>

// The lines of standard input, read at once, one text per line; a line may end in CR LF. Each
// line is followed by a NUL byte in the buffer, so that its data() is the C string a module
// takes.
class InputLines {
 public:
  // Throws, naming the command, when the input cannot be read or a line holds a NUL byte,
  // which would cut the text short on its way to the module.
  explicit InputLines(std::string_view command);
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  const std::vector<std::string_view>& Lines() const noexcept { return lines_; }

 private:
  std::vector<char> bytes_;
  std::vector<std::string_view> lines_;
};
