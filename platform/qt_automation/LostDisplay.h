#pragma once

namespace gesnpx {
inline namespace v1 {

// Where the dialog runs on X and the connection to the X server is gone, ends the process as Qt
// ends it when that happens while it waits for events: its line on standard error and exit
// status 1. A script's actions reach the widgets without asking the X server, so they would
// go on playing, and saving, on a display that no longer exists.
void EndIfDisplayLost();

}  // namespace v1
}  // namespace gesnpx
