#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <cstddef>
#include <string_view>

#include "gesnpx/platform/base/Export.h"

namespace gesnpx {
inline namespace v1 {

// The framework's text type: one pointer to the characters of a reference-counted,
// copy-on-write block whose header stands before them. Every empty string points at one
// shared static block, so constructing and destroying an empty string allocates nothing.
class GESNPX_API CString {
 public:
  CString() noexcept;
  // Implicit from const char* and (below) to it, like the framework's type.
  CString(const char* text);  // NOLINT(google-explicit-constructor)
  CString(const char* text, std::size_t length);
  explicit CString(std::string_view text);
  CString(const CString& other) noexcept;
  CString(CString&& other) noexcept;
  ~CString();

  CString& operator=(const CString& other) noexcept;
  CString& operator=(CString&& other) noexcept;
  CString& operator=(const char* text);
  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);

  int GetLength() const noexcept;
  bool IsEmpty() const noexcept { return GetLength() == 0; }
  void Empty() noexcept;
  const char* GetString() const noexcept { return chars_; }
  operator const char*() const noexcept { return chars_; }  // NOLINT(google-explicit-constructor)
  std::string_view View() const noexcept;

  // Writable access to at least minLength characters; ReleaseBuffer then fixes the length
  // (-1: up to the first NUL).
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

  // The header before the characters; its layout is private to the implementation.
  struct Block;

  friend GESNPX_API CString operator+(const CString& left, const CString& right);
  friend GESNPX_API CString operator+(const CString& left, const char* right);
  friend GESNPX_API CString operator+(const char* left, const CString& right);
  friend GESNPX_API bool operator==(const CString& left, const CString& right) noexcept;
  friend GESNPX_API bool operator==(const CString& left, const char* right) noexcept;

 private:
  GESNPX_INTERNAL Block* block() const noexcept;
  GESNPX_INTERNAL void Assign(std::string_view text);
  GESNPX_INTERNAL void Release() noexcept;
  GESNPX_INTERNAL void MakeUnique(std::size_t capacity);

  char* chars_;
};

static_assert(sizeof(CString) == sizeof(void*), "CString is exactly one pointer wide");

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
