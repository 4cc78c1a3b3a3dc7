#pragma once

#include <QKeyEvent>
#include <array>
#include <optional>

#include "gesnpx/platform/window/WindowBackend.h"

// The Qt keys that a dialog's window takes as the window model's own keys: the one table for
// the keys a person presses and the keys a script presses, which are each key's first binding.
struct DialogKeyBinding {
  Qt::Key qtKey;
  DialogKey key;
};

inline constexpr std::array<DialogKeyBinding, 5> kDialogKeyBindings{{
    {Qt::Key_Return, DialogKey::Enter},
    {Qt::Key_Enter, DialogKey::Enter},  // on the keypad
    {Qt::Key_Escape, DialogKey::Escape},
    {Qt::Key_F1, DialogKey::F1},
    {Qt::Key_Tab, DialogKey::Tab},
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

// The dialog key of a key event, with no modifier but the keypad's.
inline std::optional<DialogKey> DialogKeyOf(const QKeyEvent& event) {
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    return std::nullopt;
  }
  for (const DialogKeyBinding& binding : kDialogKeyBindings) {
    if (binding.qtKey == event.key()) {
      return binding.key;
    }
  }
  return std::nullopt;
}
