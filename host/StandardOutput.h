#pragma once

#include <cstring>
#include <memory>
#include <string_view>

// Standard output through one large buffer, written a block at a time rather than a line at a
// time. A failed write shows in std::ferror(stdout), which plchost checks as it exits.
class StandardOutput {
 public:
  StandardOutput();
  // Writes every line that was ended; a line cut short by an error is not printed.
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void Append(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(limit_ - end_)) {
      Grow(text.size());
    }
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }
  void Append(char character) {
    if (end_ == limit_) {
      Grow(1);
    }
    *end_++ = character;
  }
  // Room for count bytes at the end, to be written through the pointer and then handed back
  // with Advance; one check and one store for what would be several appends.
  char* Room(std::size_t count) {
    if (count > static_cast<std::size_t>(limit_ - end_)) {
      Grow(count);
    }
    return end_;
  }
  void Advance(char* written) noexcept { end_ = written; }
  void Append(std::size_t count, char character);
  // The bytes appended since the last line that was written.
  std::size_t Size() const noexcept { return static_cast<std::size_t>(end_ - buffer_.get()); }

  // Ends the current line; writes the buffer once it holds a block.
  void EndLine();
  // Writes every line ended so far, for output that someone watches as it comes.
  void Flush();

 private:
  void Grow(std::size_t more);
  void Write(std::size_t size);

  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  char* end_;
  char* limit_;
  std::size_t ended_ = 0;  // the bytes of the lines ended so far
};
