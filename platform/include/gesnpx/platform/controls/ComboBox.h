#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/controls/ListModel.h"
#include "gesnpx/platform/string/CString.h"
#include "gesnpx/platform/window/Messages.h"
#include "gesnpx/platform/window/Wnd.h"

namespace gesnpx {
inline namespace v1 {

// A drop-down list: entries with a text and a number each, and at most one selected entry.
// Bound to a dialog's list it works on that list; bound to nothing, on entries of its own.
class GESNPX_API CComboBox : public CWnd {
 public:
  CComboBox() = default;
  ~CComboBox() override;

  // Appends an entry (the list is unsorted) and answers its position.
  int AddString(LPCSTR text);
  // Inserts before position index (-1: at the end) and answers the new entry's position.
  int InsertString(int index, LPCSTR text);
  // Removes an entry and answers how many remain, or CB_ERR.
  int DeleteString(UINT index);
  void ResetContent();

  int GetCount() const { return Entries()->Count(); }
  int GetCurSel() const { return Entries()->Selection(); }
  // Selects an entry (-1 or an invalid position: none) and answers it, or CB_ERR.
  int SetCurSel(int index);
  int GetLBText(int index, CString& text) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // The first entry after start (-1: from the top) whose text equals text, or CB_ERR.
  int FindStringExact(int start, LPCSTR text) const;

 protected:
  ListView* Entries() const override;

 private:
  mutable ListModel detached_;  // the entries while bound to no list
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
