#include "host/StandardOutput.h"

#include <cstdio>

namespace {

constexpr std::size_t kWriteBlock = std::size_t{1} << 16;

}  // namespace

StandardOutput::StandardOutput() {
  text_.reserve(2 * kWriteBlock);
}

StandardOutput::~StandardOutput() {
  Write(ended_);
}

void StandardOutput::EndLine() {
  text_ += '\n';
  ended_ = text_.size();
  if (ended_ >= kWriteBlock) {
    Write(ended_);
  }
}

void StandardOutput::Write(std::size_t size) {
  std::fwrite(text_.data(), 1, size, stdout);
  text_.erase(0, size);
  ended_ -= size;
}
