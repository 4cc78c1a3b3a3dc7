#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of standard input, one at a time, read in blocks so that memory stays the same
// whatever the input; a line may end in CR LF. A line is followed by a NUL byte in the buffer,
// so that its data() is the C string a module takes, until the next line is asked for.
// A line that holds no entry of a list as people keep one: blank, or a comment whose first
// character that is not blank is '#'.
bool IsBlankOrComment(std::string_view line) noexcept;

class InputLines {
 public:
  // The longest line taken, without its line end; address texts and records are far shorter.
  static constexpr std::size_t kLongestLine = 4096;

  explicit InputLines(std::string_view command);
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  // The next line, or nothing at the end of the input. Throws, naming the command and the
  // line's number, when the input cannot be read, or the line is longer than kLongestLine or
  // holds a NUL byte, which would cut the text short on its way to the module.
  std::optional<std::string_view> Next();
  // The next line that is neither blank nor a comment.
  std::optional<std::string_view> NextEntry();
  // The number of the line Next gave last, from 1.
  std::size_t Number() const noexcept { return number_; }

 private:
  [[noreturn]] void Refuse(std::string_view reason) const;
  bool ReadMore();  // false at the end of the input

  std::string command_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;  // the first byte not yet given as a line
  std::size_t end_ = 0;    // the end of the bytes read
  std::size_t number_ = 0;
  bool ended_ = false;
};
