#pragma once

#include <vector>

#include "platform/base/Export.h"
#include "platform/base/Types.h"
#include "platform/string/CString.h"

inline constexpr int CB_ERR = -1;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_SETCURSEL = 0x014E;

// A drop-down list: entries with a text and a number each, and at most one selected entry.
class PLATFORM_API CComboBox {
 public:
  CComboBox() = default;
  CComboBox(const CComboBox&) = delete;
  CComboBox& operator=(const CComboBox&) = delete;
  virtual ~CComboBox();

  // Appends an entry (the list is unsorted) and answers its position.
  int AddString(LPCSTR text);
  // Inserts before position index (-1: at the end) and answers the new entry's position.
  int InsertString(int index, LPCSTR text);
  // Removes an entry and answers how many remain, or CB_ERR.
  int DeleteString(UINT index);
  void ResetContent() noexcept;

  int GetCount() const noexcept { return static_cast<int>(items_.size()); }
  int GetCurSel() const noexcept { return selection_; }
  // Selects an entry (-1 or an invalid position: none) and answers it, or CB_ERR.
  int SetCurSel(int index) noexcept;
  int GetLBText(int index, CString& text) const;
  int SetItemData(int index, DWORD_PTR data) noexcept;
  DWORD_PTR GetItemData(int index) const noexcept;
  // The first entry after start (-1: from the top) whose text equals text, or CB_ERR.
  int FindStringExact(int start, LPCSTR text) const noexcept;

  // The messages a list control answers.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) noexcept;

 private:
  struct Item {
    CString text;
    DWORD_PTR data;
  };

  bool Valid(int index) const noexcept { return index >= 0 && index < GetCount(); }

  std::vector<Item> items_;
  int selection_ = CB_ERR;
};
