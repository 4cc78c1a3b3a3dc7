#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <bit>
#include <cstddef>
#include <vector>

#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/Messages.h"

namespace gesnpx {
inline namespace v1 {

// How a backend finds the controls of a window by their number, for every backend alike: an
// open-addressed table, at most half full so that every probe ends at a free slot. A template
// numbers its items one after another, so each number lands in a slot of its own and a lookup
// takes one probe. Items numbered 0 or IDC_STATIC are never found; of two with one number, the
// one added first is. Control is a backend's control, with the template item it was made from
// as Item(); the controls stay where they are while the table lives.
template <class Control>
class ControlsByNumber {
 public:
  // Room for at most `most` controls.
  explicit ControlsByNumber(std::size_t most) : slots_(std::bit_ceil(2 * most + 1)) {}

  void Add(Control& control) {
    const UINT number = control.Item().id;
    if (number == 0 || number == IDC_STATIC) {
      return;
    }
    std::size_t slot = number & Mask();
    while (slots_[slot].number != 0) {
      slot = (slot + 1) & Mask();
    }
    slots_[slot] = {number, &control};
  }

  // nullptr for a number that no control added has.
  Control* Find(UINT number) const noexcept {
    if (number == 0) {
      return nullptr;
    }
    for (std::size_t slot = number & Mask();; slot = (slot + 1) & Mask()) {
      if (slots_[slot].number == number || slots_[slot].number == 0) {
        return slots_[slot].control;
      }
    }
  }

 private:
  struct Slot {
    UINT number = 0;  // 0: free
    Control* control = nullptr;
  };

  std::size_t Mask() const noexcept { return slots_.size() - 1; }

  std::vector<Slot> slots_;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
