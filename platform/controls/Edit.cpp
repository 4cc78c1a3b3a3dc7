/*
 * Turns the edit control's selection and clearing calls into window messages to itself.
 */
#include "gesnpx/platform/controls/Edit.h"

namespace gesnpx {
inline namespace v1 {

CEdit::~CEdit() = default;

void CEdit::SetSel(int start, int end) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
}

void CEdit::Clear() {
  SendMessage(WM_CLEAR);
}

}  // namespace v1
}  // namespace gesnpx
