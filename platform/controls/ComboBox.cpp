/*
 * Implements the combo box as a thin layer over a ListView. Each call goes to the list its window
 * is bound to, or to the object's own detached_ list while there is none. Null texts are taken as
 * empty ones.
 */
#include "gesnpx/platform/controls/ComboBox.h"

#include <string_view>

namespace gesnpx {
inline namespace v1 {

CComboBox::~CComboBox() = default;

ListView* CComboBox::Entries() const {
  ListView* bound = CWnd::Entries();
  return bound ? bound : &detached_;
}

int CComboBox::AddString(LPCSTR text) {
  return InsertString(-1, text);
}

int CComboBox::InsertString(int index, LPCSTR text) {
  return Entries()->Insert(index, text ? text : "");
}

int CComboBox::DeleteString(UINT index) {
  // A CB_ERR passed in as UINT becomes -1 again through the cast.
  return Entries()->Delete(static_cast<int>(index));
}

void CComboBox::ResetContent() {
  Entries()->Reset();
}

int CComboBox::SetCurSel(int index) {
  return Entries()->Select(index);
}

int CComboBox::GetLBText(int index, CString& text) const {
  const ListView& entries = *Entries();
  if (index < 0 || index >= entries.Count()) {
    // The caller's text keeps its old value here.
    return CB_ERR;
  }
  text = CString(std::string_view(entries.EntryText(index)));
  return text.GetLength();
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return Entries()->SetData(index, data);
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  return Entries()->Data(index);
}

int CComboBox::FindStringExact(int start, LPCSTR text) const {
  const std::string_view wanted = text ? text : "";
  const ListView& entries = *Entries();
  // The search does not wrap round: with start 2, entry 3 is the first compared and entries 0 to 2
  // are not looked at.
  for (int index = start + 1; index < entries.Count(); ++index) {
    if (entries.EntryText(index) == wanted) {
      return index;
    }
  }
  return CB_ERR;
}

}  // namespace v1
}  // namespace gesnpx
