#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <string>
#include <vector>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// A drop-down list's entries held in memory: a list not bound to any window, and every list
// of the headless backend. Offered for its vtable, which an inline CComboBox constructor sets;
// its calls are reached through that table only.
class GESNPX_API ListModel : public ListView {
 public:
  GESNPX_INTERNAL int Insert(int index, std::string_view text) override;
  GESNPX_INTERNAL int Delete(int index) override;
  GESNPX_INTERNAL void Reset() override;
  int Count() const override { return static_cast<int>(items_.size()); }
  GESNPX_INTERNAL std::string EntryText(int index) const override;
  GESNPX_INTERNAL int SetData(int index, DWORD_PTR data) override;
  GESNPX_INTERNAL DWORD_PTR Data(int index) const override;
  GESNPX_INTERNAL int Select(int index) override;
  int Selection() const override { return selection_; }

 private:
  struct Item {
    explicit Item(std::string_view entry) : text(entry) {}

    std::string text;
    DWORD_PTR data = 0;
  };

  bool Valid(int index) const noexcept { return index >= 0 && index < Count(); }

  std::vector<Item> items_;
  int selection_ = -1;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
