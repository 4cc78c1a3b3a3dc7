#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <span>
#include <string_view>

#include "gesnpx/platform/base/Types.h"
#include "gesnpx/platform/window/Messages.h"
#include "gesnpx/platform/window/Styles.h"

namespace gesnpx {
inline namespace v1 {

// A dialog as a module's resources describe it: the window, then its items in the order of
// creation, which is also the Tab order among the items with a tab stop. Positions and sizes
// are in dialog units, which each backend turns into pixels from the dialog's font.

// The window classes of the items.
enum class ControlKind : BYTE {
  Button,  // push buttons and group boxes, told apart by the style
  Edit,
  Static,
  ComboBox,
};

struct DialogRect {
  short x;
  short y;
  short width;
  short height;
};

struct DialogItem {
  UINT id;  // IDC_STATIC for items never addressed
  ControlKind kind;
  std::string_view text;
  DialogRect rect;
  DWORD style;

  constexpr bool Is(DWORD bits) const noexcept { return (style & bits) == bits; }
  constexpr bool IsGroupBox() const noexcept {
    return kind == ControlKind::Button && (style & BS_TYPEMASK) == BS_GROUPBOX;
  }
  constexpr bool IsPushButton() const noexcept {
    return kind == ControlKind::Button && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
  }
};

struct DialogTemplate {
  UINT id;
  DWORD style;
  DWORD extendedStyle;
  std::string_view caption;
  std::string_view fontName;
  WORD pointSize;
  short width;
  short height;
  std::span<const DialogItem> items;

  // The item of a control number, or nothing for IDC_STATIC and numbers not in the template.
  constexpr const DialogItem* Find(UINT control) const noexcept {
    if (control == 0 || control == IDC_STATIC) {
      return nullptr;
    }
    for (const DialogItem& item : items) {
      if (item.id == control) {
        return &item;
      }
    }
    return nullptr;
  }
};

// The entries that the framework adds to a dialog's lists before the first data exchange.
struct DialogListEntries {
  UINT control;
  std::span<const std::string_view> entries;
};

struct DialogInit {
  UINT id;  // the number of the dialog it belongs to
  std::span<const DialogListEntries> lists;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
