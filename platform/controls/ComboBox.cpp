#include "platform/controls/ComboBox.h"

#include <string_view>

CComboBox::~CComboBox() = default;

int CComboBox::AddString(LPCSTR text) {
  return InsertString(-1, text);
}

int CComboBox::InsertString(int index, LPCSTR text) {
  if (index < -1 || index > GetCount()) {
    return CB_ERR;
  }
  const int position = index == -1 ? GetCount() : index;
  items_.insert(items_.begin() + position, Item{CString(text), 0});
  if (selection_ >= position) {
    ++selection_;
  }
  return position;
}

int CComboBox::DeleteString(UINT index) {
  const int position = static_cast<int>(index);
  if (!Valid(position)) {
    return CB_ERR;
  }
  items_.erase(items_.begin() + position);
  if (selection_ == position) {
    selection_ = CB_ERR;
  } else if (selection_ > position) {
    --selection_;
  }
  return GetCount();
}

void CComboBox::ResetContent() noexcept {
  items_.clear();
  selection_ = CB_ERR;
}

int CComboBox::SetCurSel(int index) noexcept {
  if (!Valid(index)) {
    selection_ = CB_ERR;
    return CB_ERR;
  }
  selection_ = index;
  return index;
}

int CComboBox::GetLBText(int index, CString& text) const {
  if (!Valid(index)) {
    return CB_ERR;
  }
  text = items_[static_cast<std::size_t>(index)].text;
  return text.GetLength();
}

int CComboBox::SetItemData(int index, DWORD_PTR data) noexcept {
  if (!Valid(index)) {
    return CB_ERR;
  }
  items_[static_cast<std::size_t>(index)].data = data;
  return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const noexcept {
  return Valid(index) ? items_[static_cast<std::size_t>(index)].data
                      : static_cast<DWORD_PTR>(CB_ERR);
}

int CComboBox::FindStringExact(int start, LPCSTR text) const noexcept {
  const std::string_view wanted = text ? text : "";
  for (int index = start + 1; index < GetCount(); ++index) {
    if (items_[static_cast<std::size_t>(index)].text.View() == wanted) {
      return index;
    }
  }
  return CB_ERR;
}

LRESULT CComboBox::SendMessage(UINT message, WPARAM wParam, LPARAM) noexcept {
  switch (message) {
    case CB_GETCURSEL:
      return GetCurSel();
    case CB_SETCURSEL:
      return SetCurSel(static_cast<int>(wParam));
    default:
      return 0;
  }
}
