#pragma once

#include <span>

#include "platform/base/Types.h"
#include "platform/file/FileSystem.h"
#include "platform/file/SaveTarget.h"

// Writes bytes over the existing target itself, for a target that a new file could not replace
// without losing something. The old bytes are read first, the new ones written over them, the
// file cut to their length and synced; on any failure the old bytes and length are put back
// and the answer is false.
bool SaveInPlace(FileSystem& system, const SaveTarget& target, std::span<const BYTE> bytes);
