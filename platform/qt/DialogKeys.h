#pragma once

#include <QKeyEvent>
#include <array>
#include <optional>

#include "gesnpx/platform/window/WindowBackend.h"

namespace gesnpx {
inline namespace v1 {

// The Qt keys that a dialog's window takes as the window model's own keys: the one table for
// the keys a person presses and the keys a script presses, which are each key's first binding.
struct DialogKeyBinding {
  Qt::Key qtKey;
  DialogKey key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // besides the keypad's
};

inline constexpr std::array<DialogKeyBinding, 8> kDialogKeyBindings{{
    {Qt::Key_Return, DialogKey::Enter},
    {Qt::Key_Enter, DialogKey::Enter},  // on the keypad
    {Qt::Key_Escape, DialogKey::Escape},
    {Qt::Key_F1, DialogKey::F1},
    {Qt::Key_Tab, DialogKey::Tab},
    // An X server gives Shift+Tab as Backtab with Shift; Qt's own events may lack either.
    {Qt::Key_Backtab, DialogKey::ShiftTab},
    {Qt::Key_Backtab, DialogKey::ShiftTab, Qt::ShiftModifier},
    {Qt::Key_Tab, DialogKey::ShiftTab, Qt::ShiftModifier},
}};

// The Qt key that presses a dialog key; Key_unknown for none.
constexpr Qt::Key QtKeyOf(DialogKey key) {
  for (const DialogKeyBinding& binding : kDialogKeyBindings) {
    if (binding.key == key) {
      return binding.qtKey;
    }
  }
  return Qt::Key_unknown;
}

constexpr bool EveryDialogKeyIsBound() {
  for (std::size_t key = 0; key < kDialogKeyCount; ++key) {
    if (QtKeyOf(static_cast<DialogKey>(key)) == Qt::Key_unknown) {
      return false;
    }
  }
  return true;
}
static_assert(EveryDialogKeyIsBound(), "every dialog key needs a Qt key");

// The dialog key of a key event, with the binding's modifiers and the keypad's only.
inline std::optional<DialogKey> DialogKeyOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  for (const DialogKeyBinding& binding : kDialogKeyBindings) {
    if (binding.qtKey == event.key() && binding.modifiers == modifiers) {
      return binding.key;
    }
  }
  return std::nullopt;
}

}  // namespace v1
}  // namespace gesnpx
