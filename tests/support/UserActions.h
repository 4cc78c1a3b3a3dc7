/*
 * Builds the UserAction values that make up a script, one function for each kind of action. Each
 * sets its kind and the values it is given and fills the other fields with 0, an empty text or
 * DialogKey::Enter.
 */
#pragma once

#include <string>
#include <utility>

#include "gesnpx/platform/window/UserScript.h"

// The user's actions, as a script lists them.
inline UserAction Type(UINT control, std::string text) {
  return {UserActionKind::Type, control, std::move(text), 0, DialogKey::Enter};
}
inline UserAction Paste(UINT control, std::string text) {
  return {UserActionKind::Paste, control, std::move(text), 0, DialogKey::Enter};
}
inline UserAction ClearBox(UINT control) {
  return {UserActionKind::Clear, control, {}, 0, DialogKey::Enter};
}
// Pick(5, 2) gives {Select, 5, empty text, 2, Enter}, where the Enter only fills the field.
inline UserAction Pick(UINT control, int position) {
  return {UserActionKind::Select, control, {}, position, DialogKey::Enter};
}
inline UserAction Click(UINT control) {
  return {UserActionKind::Click, control, {}, 0, DialogKey::Enter};
}
inline UserAction Press(DialogKey key) {
  return {UserActionKind::Key, 0, {}, 0, key};
}
inline UserAction CloseWindow() {
  return {UserActionKind::Close, 0, {}, 0, DialogKey::Enter};
}
inline UserAction Dump() {
  return {UserActionKind::Dump, 0, {}, 0, DialogKey::Enter};
}
