#pragma once

#include "gesnpx/platform/window/UserScript.h"

namespace gesnpx {
inline namespace v1 {

// Carries out one action of a script by the rules of user input, the same on every backend:
// which control the action reaches and gives the focus, where each typed key goes, which
// characters are typed, which entry a pick means and where a key is pressed. The backend is
// told only the input that follows. Every action but Dump, Expect, Stop and StopUnchanged, once the
// player has let it go on (a pick's position is one the list has).
void CarryOut(WindowBackend& backend, HWND window, const UserAction& action, UserInput& input);

}  // namespace v1
}  // namespace gesnpx
