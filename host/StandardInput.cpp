/*
 * Hands out standard input line by line as views into one fixed buffer, without line ends and with
 * a NUL after each. Next searches the buffered bytes for a newline and calls ReadMore when there
 * is none. A view holds only until the following call, which may move the bytes under it. Lines
 * with a NUL byte or over the length limit end in an exception that names the command and line
 * number.
 */
#include "StandardInput.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 16;

}  // namespace

bool IsBlankOrComment(std::string_view line) noexcept {
  const std::size_t first = line.find_first_not_of(" \t\v\f\r");
  return first == std::string_view::npos || line[first] == '#';
}

// Room for a block after the longest line with its CR LF, and for the NUL after a last line
// that has no line end.
InputLines::InputLines(std::string_view command)
    : command_(command), buffer_(kReadBlock + kLongestLine + 3) {}

void InputLines::Refuse(std::string_view reason) const {
  throw std::runtime_error(command_ + ": line " + std::to_string(number_) + ": " +
                           std::string(reason));
}

bool InputLines::ReadMore() {
  if (ended_) {
    return false;
  }
  std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
  end_ -= start_;
  start_ = 0;
  // One byte of the buffer stays free for the NUL that Next writes after an unended last line.
  const std::size_t read = std::fread(buffer_.data() + end_, 1, buffer_.size() - 1 - end_, stdin);
  end_ += read;
  if (read == 0) {
    if (std::ferror(stdin)) {
      throw std::runtime_error(command_ + ": cannot read standard input");
    }
    ended_ = true;
  }
  return read > 0;
}

std::optional<std::string_view> InputLines::Next() {
  char* const buffer = buffer_.data();
  std::size_t searched = start_;
  char* newline = nullptr;
  while (!(newline = static_cast<char*>(std::memchr(buffer + searched, '\n', end_ - searched)))) {
    // One byte over the limit may still be the CR of a CR LF; two cannot be.
    if (end_ - start_ > kLongestLine + 1) {
      break;  // too long, whatever follows
    }
    // ReadMore moves the unfinished line to the front, so this offset skips what was already
    // searched.
    searched = end_ - start_;
    if (!ReadMore()) {
      break;
    }
  }
  if (!newline && start_ == end_) {
    return std::nullopt;
  }
  ++number_;
  char* const begin = buffer + start_;
  char* const lineEnd = newline ? newline : buffer + end_;
  std::size_t length = static_cast<std::size_t>(lineEnd - begin);
  if (std::memchr(begin, '\0', std::min(length, kLongestLine + 1))) {
    Refuse("holds a NUL byte");
  }
  if (length > 0 && begin[length - 1] == '\r') {
    --length;
  }
  if (length > kLongestLine) {
    Refuse("is longer than " + std::to_string(kLongestLine) + " bytes");
  }
  // Overwrites the CR or LF, or the spare byte after the last input.
  begin[length] = '\0';
  start_ = newline ? static_cast<std::size_t>(newline - buffer) + 1 : end_;
  return std::string_view(begin, length);
}

std::optional<std::string_view> InputLines::NextEntry() {
  std::optional<std::string_view> line;
  // Skipped lines still count in number_, so a refusal names the line's place in the input.
  while ((line = Next()) && IsBlankOrComment(*line)) {
  }
  return line;
}
