#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <string>
#include <utility>

#include "gesnpx/platform/window/UserScript.h"

namespace gesnpx {
inline namespace v1 {

// A script's user actions by what the user does, for a host that drives a dialog (plchost's
// --do, a host's own tests) and for ours: HeadlessBackend({Dump(), Press(DialogKey::Escape)}).
inline UserAction Type(UINT box, std::string text) {
  return {UserActionKind::Type, box, std::move(text)};
}
inline UserAction Paste(UINT box, std::string text) {
  return {UserActionKind::Paste, box, std::move(text)};
}
inline UserAction ClearBox(UINT box) {
  return {UserActionKind::Clear, box};
}
inline UserAction Pick(UINT list, int position) {
  return {UserActionKind::Select, list, {}, position};
}
inline UserAction Click(UINT button) {
  return {UserActionKind::Click, button};
}
inline UserAction Press(DialogKey key) {
  return {UserActionKind::Key, 0, {}, 0, key};
}
inline UserAction CloseWindow() {
  return {UserActionKind::Close};
}
inline UserAction Dump() {
  return {UserActionKind::Dump};
}
// The steps of a script written from values.
inline UserAction PickText(UINT list, std::string text) {
  return {UserActionKind::SelectText, list, std::move(text)};
}
inline UserAction Expect(UINT control, std::string text) {
  return {UserActionKind::Expect, control, std::move(text)};
}
inline UserAction StopScript() {
  return {UserActionKind::Stop};
}
inline UserAction StopIfUnchanged() {
  return {UserActionKind::StopUnchanged};
}

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
