/*
 * Collects output in a heap buffer and hands stdout whole lines only. Appends move end_ forward
 * and call Grow when the room up to limit_ runs out. EndLine marks everything so far as ended and
 * writes it once a block has built up; Flush and the destructor write what is ended.
 */
#include "StandardOutput.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kWriteBlock = std::size_t{1} << 16;

}  // namespace

StandardOutput::StandardOutput()
    : capacity_(2 * kWriteBlock),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)),
      end_(buffer_.get()),
      limit_(buffer_.get() + capacity_) {}

StandardOutput::~StandardOutput() {
  Write(ended_);
}

void StandardOutput::Append(std::size_t count, char character) {
  if (count > static_cast<std::size_t>(limit_ - end_)) {
    Grow(count);
  }
  std::memset(end_, character, count);
  end_ += count;
}

void StandardOutput::EndLine() {
  Append('\n');
  ended_ = Size();
  if (ended_ >= kWriteBlock) {
    Write(ended_);
  }
}

void StandardOutput::Flush() {
  Write(ended_);
  std::fflush(stdout);
}

// A line longer than the buffer: room for it, keeping what it holds.
void StandardOutput::Grow(std::size_t more) {
  const std::size_t size = Size();
  capacity_ = std::max(2 * capacity_, size + more);
  auto larger = std::make_unique_for_overwrite<char[]>(capacity_);
  std::memcpy(larger.get(), buffer_.get(), size);
  buffer_ = std::move(larger);
  end_ = buffer_.get() + size;
  limit_ = buffer_.get() + capacity_;
}

void StandardOutput::Write(std::size_t size) {
  std::fwrite(buffer_.get(), 1, size, stdout);
  // The unfinished line moves to the front, and end_ and ended_ step back by the same count to
  // stay true to it.
  std::memmove(buffer_.get(), buffer_.get() + size, Size() - size);
  end_ -= size;
  ended_ -= size;
}
