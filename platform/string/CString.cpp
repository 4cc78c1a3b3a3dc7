/*
 * Keeps text in reference-counted blocks that strings share until one of them changes. chars_
 * points at the characters, with the count, length and capacity in a header just in front of them,
 * so a copy takes the same pointer and raises the count. Assign and MakeUnique move a string to a
 * block of its own before writing when the present one is shared or too small. A new or released
 * string points at one static block with a negative count, so chars_ is never null.
 */
#include "gesnpx/platform/string/CString.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace gesnpx {
inline namespace v1 {

struct CString::Block {
  std::atomic<int> refs;  // negative: the shared empty block, never freed
  int length;
  int capacity;

  char* chars() noexcept { return reinterpret_cast<char*>(this + 1); }
  static Block* Of(char* chars) noexcept { return reinterpret_cast<Block*>(chars) - 1; }
};

namespace {

struct EmptyBlock {
  CString::Block header;
  char nul;
};

}  // namespace

// The block's layout is private to the class; the empty block mirrors it.
static EmptyBlock emptyBlock{{{-1}, 0, 0}, '\0'};

namespace {

char* EmptyChars() noexcept {
  return reinterpret_cast<char*>(&emptyBlock.header + 1);
}

CString::Block* NewBlock(std::size_t capacity) {
  // One byte beyond the capacity for the closing nul, so capacity counts characters only.
  void* memory = ::operator new(sizeof(CString::Block) + capacity + 1);
  auto* block = new (memory) CString::Block{{1}, 0, static_cast<int>(capacity)};
  block->chars()[0] = '\0';
  return block;
}

void DropBlock(CString::Block* block) noexcept {
  if (block == &emptyBlock.header) {
    return;  // shared by every empty string, never freed
  }
  // fetch_sub gives the count before the drop, so 1 means this was the last owner. acq_rel makes
  // the other owners' work on the block visible before it is destroyed.
  if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~Block();
    ::operator delete(block);
  }
}

}  // namespace

CString::Block* CString::block() const noexcept {
  return Block::Of(chars_);
}

CString::CString() noexcept : chars_(EmptyChars()) {}

CString::CString(const char* text) : CString() {
  Assign(text ? std::string_view(text) : "");
}

CString::CString(const char* text, std::size_t length) : CString() {
  Assign(std::string_view(text, length));
}

CString::CString(std::string_view text) : CString() {
  Assign(text);
}

CString::CString(const CString& other) noexcept : chars_(other.chars_) {
  Block* shared = block();
  // The empty block's count stays at -1. Relaxed order is enough, as other holds its own reference
  // during the copy.
  if (shared->refs.load(std::memory_order_relaxed) >= 0) {
    shared->refs.fetch_add(1, std::memory_order_relaxed);
  }
}

CString::CString(CString&& other) noexcept : chars_(other.chars_) {
  other.chars_ = EmptyChars();
}

CString::~CString() {
  Release();
}

CString& CString::operator=(const CString& other) noexcept {
  if (chars_ != other.chars_) {
    CString copy(other);
    std::swap(chars_, copy.chars_);
  }
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  if (this != &other) {
    Release();
    chars_ = other.chars_;
    other.chars_ = EmptyChars();
  }
  return *this;
}

CString& CString::operator=(const char* text) {
  Assign(text ? std::string_view(text) : "");
  return *this;
}

CString& CString::operator+=(const CString& other) {
  const CString keep(other);  // other may be this string itself
  const std::string_view tail = keep.View();
  if (tail.empty()) {
    return *this;
  }
  const std::size_t oldLength = static_cast<std::size_t>(GetLength());
  // With keep holding a reference, a string added to itself has a count of at least 2 and moves to
  // a new block, while tail still reads the old one: "ab" gets capacity 4, two characters at
  // offset 2 and the nul at 4.
  MakeUnique(oldLength + tail.size());
  std::memcpy(chars_ + oldLength, tail.data(), tail.size());
  block()->length = static_cast<int>(oldLength + tail.size());
  chars_[oldLength + tail.size()] = '\0';
  return *this;
}

CString& CString::operator+=(const char* text) {
  return *this += CString(text);
}

int CString::GetLength() const noexcept {
  return block()->length;
}

std::string_view CString::View() const noexcept {
  return {chars_, static_cast<std::size_t>(GetLength())};
}

void CString::Empty() noexcept {
  Release();
}

char* CString::GetBuffer(int minLength) {
  const std::size_t wanted = static_cast<std::size_t>(std::max(minLength, GetLength()));
  // The caller may write here, so the shared empty block is replaced even for a length of 0. The
  // length in the header stays as it was until ReleaseBuffer.
  if (block()->refs.load(std::memory_order_relaxed) < 0) {
    chars_ = NewBlock(wanted)->chars();
  } else {
    MakeUnique(wanted);
  }
  return chars_;
}

void CString::ReleaseBuffer(int newLength) {
  Block* own = block();
  if (own->refs.load(std::memory_order_relaxed) < 0) {
    return;
  }
  // A negative length means up to the nul in the buffer. The result is cut to the capacity: with
  // room for 10, a length of 20 becomes 10.
  std::size_t length = newLength < 0 ? std::strlen(chars_) : static_cast<std::size_t>(newLength);
  length = std::min(length, static_cast<std::size_t>(own->capacity));
  own->length = static_cast<int>(length);
  chars_[length] = '\0';
}

void CString::Assign(std::string_view text) {
  if (text.empty()) {
    Release();
    return;
  }
  Block* own = block();
  const bool inPlace = own->refs.load(std::memory_order_relaxed) == 1 &&
                       static_cast<std::size_t>(own->capacity) >= text.size();
  if (inPlace) {
    // memmove, because text may be a part of this very string.
    std::memmove(chars_, text.data(), text.size());
  } else {
    Block* fresh = NewBlock(text.size());
    std::memcpy(fresh->chars(), text.data(), text.size());
    // Only now, since text may point into the block given up here, and a failed allocation above
    // leaves the string as it was.
    Release();
    chars_ = fresh->chars();
  }
  block()->length = static_cast<int>(text.size());
  chars_[text.size()] = '\0';
}

void CString::Release() noexcept {
  DropBlock(block());
  chars_ = EmptyChars();
}

void CString::MakeUnique(std::size_t capacity) {
  Block* own = block();
  const bool unique = own->refs.load(std::memory_order_relaxed) == 1;
  if (unique && static_cast<std::size_t>(own->capacity) >= capacity) {
    return;
  }
  const std::size_t length = static_cast<std::size_t>(own->length);
  Block* fresh = NewBlock(std::max(capacity, length));
  std::memcpy(fresh->chars(), chars_, length + 1);
  fresh->length = static_cast<int>(length);
  DropBlock(own);
  chars_ = fresh->chars();
}

CString operator+(const CString& left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(const CString& left, const char* right) {
  return left + CString(right);
}

CString operator+(const char* left, const CString& right) {
  return CString(left) + right;
}

bool operator==(const CString& left, const CString& right) noexcept {
  return left.View() == right.View();
}

// Null compares equal to an empty string.
bool operator==(const CString& left, const char* right) noexcept {
  return left.View() == std::string_view(right ? right : "");
}

}  // namespace v1
}  // namespace gesnpx
