#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "gesnpx/platform/window/DialogTemplate.h"

namespace gesnpx {
inline namespace v1 {

// The name that a screen reader speaks for an item of a template, as a person reads the
// dialog: a label's or a button's own text, a frame's title; for an edit box or a list, the
// visible label just left of it on its line ("3" in the frame "SNP-X ID Strings", which a
// screen reader names as the focus enters it), else the title of the titled frame it stands in.
std::string AccessibleNameOf(const DialogTemplate& dialog, std::size_t index);

// Whether an item stands in a frame on the accessibility bus: not where the frame's title is
// the item's name, which a screen reader would hear twice.
bool HeldByFrame(const DialogTemplate& dialog, std::size_t frame, std::size_t index);

// The position in the template of the label that names an edit box or a list, as above; none
// for other items or where the control has no label.
std::optional<std::size_t> LabelIndexOf(const DialogTemplate& dialog, std::size_t index);

}  // namespace v1
}  // namespace gesnpx
