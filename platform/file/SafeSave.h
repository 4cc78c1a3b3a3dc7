#pragma once

#include <span>

#include "platform/base/Export.h"
#include "platform/base/Types.h"

// Makes the file at path hold exactly bytes, so that no failure leaves a damaged or half
// written file behind: the bytes go to a new file beside the target, reach the disk, and
// that file is renamed over the target. Then:
// - a symbolic link is written through: its final target is saved and the link stays;
// - an existing target keeps its permission bits; a new one gets 0666 less the umask;
// - an existing target that this process may not write is left alone: false;
// - when the folder allows no new file but the target exists and may be written, the
//   target is written in place, which can leave it damaged if that write fails;
// - on every other failure (no such folder, a target that is not a regular file, an
//   error at any step) the answer is false, the target is as it was and no new file stays.
// The folder is synced after the rename where the system lets it be (a folder that may not be
// listed cannot be); that step never makes the save fail, for the target already holds the
// new bytes.
PLATFORM_API bool SaveFileSafely(LPCSTR path, std::span<const BYTE> bytes) noexcept;
