#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "gesnpx/platform/window/DialogTemplate.h"

namespace gesnpx {
inline namespace v1 {

// The name that a screen reader speaks for an item of a template, as a person reads the
// dialog: a label's or a button's own text, a frame's title; for an edit box or a list, the
// visible label just left of it on its line, after the title of the frame it stands in
// ("SNP-X ID Strings, 3"), either alone where the other is missing.
std::string AccessibleNameOf(const DialogTemplate& dialog, std::size_t index);

// The position in the template of the label that names an edit box or a list, as above; none
// for other items or where the control has no label.
std::optional<std::size_t> LabelIndexOf(const DialogTemplate& dialog, std::size_t index);

}  // namespace v1
}  // namespace gesnpx
