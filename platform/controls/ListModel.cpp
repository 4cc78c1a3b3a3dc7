/*
 * Keeps a list's entries and its selected position in step. Insert, Delete and SetData refuse an
 * invalid position with CB_ERR and change nothing, while Select takes one as a request to clear
 * the selection.
 */
#include "gesnpx/platform/controls/ListModel.h"

#include "gesnpx/platform/controls/ComboBox.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr std::size_t kUsualEntries = 16;

}  // namespace

int ListModel::Insert(int index, std::string_view text) {
  // Count() itself is allowed: it appends, just as -1 does.
  if (index < -1 || index > Count()) {
    return CB_ERR;
  }
  const int position = index == -1 ? Count() : index;
  if (items_.capacity() == 0) {
    items_.reserve(kUsualEntries);  // lists are short: one allocation, not one per doubling
  }
  items_.emplace(items_.begin() + position, text);
  // Keeps the same entry selected: with 2 selected, an insertion at 0, 1 or 2 makes it 3. No
  // selection is -1, below every position, and stays.
  if (selection_ >= position) {
    ++selection_;
  }
  return position;
}

int ListModel::Delete(int index) {
  if (!Valid(index)) {
    return CB_ERR;
  }
  items_.erase(items_.begin() + index);
  if (selection_ == index) {
    selection_ = CB_ERR;
  } else if (selection_ > index) {
    --selection_;
  }
  return Count();
}

void ListModel::Reset() {
  items_.clear();
  selection_ = CB_ERR;
}

std::string ListModel::EntryText(int index) const {
  return Valid(index) ? items_[static_cast<std::size_t>(index)].text : std::string();
}

int ListModel::SetData(int index, DWORD_PTR data) {
  if (!Valid(index)) {
    return CB_ERR;
  }
  items_[static_cast<std::size_t>(index)].data = data;
  return 0;
}

DWORD_PTR ListModel::Data(int index) const {
  // The failure value has all bits set, so an entry storing that same number looks like an invalid
  // position.
  return Valid(index) ? items_[static_cast<std::size_t>(index)].data
                      : static_cast<DWORD_PTR>(CB_ERR);
}

int ListModel::Select(int index) {
  selection_ = Valid(index) ? index : CB_ERR;
  return selection_;
}

}  // namespace v1
}  // namespace gesnpx
