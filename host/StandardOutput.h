#pragma once

#include <string>

// Standard output through one large buffer, written a block at a time rather than a line at a
// time. A failed write shows in std::ferror(stdout), which plchost checks as it exits.
class StandardOutput {
 public:
  StandardOutput();
  // Writes every line that was ended; a line cut short by an error is not printed.
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // The buffer, to append the current line to.
  std::string& Text() noexcept { return text_; }
  // Ends the current line; writes the buffer once it holds a block.
  void EndLine();

 private:
  void Write(std::size_t size);

  std::string text_;
  std::size_t ended_ = 0;  // the bytes of the lines ended so far
};
