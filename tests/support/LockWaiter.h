#pragma once

#include <sys/types.h>

#include <string>

// Waits until process pid waits for a lock on the file at path, for at most 30 s: it keeps the
// file open while it pauses again and again (its voluntary context switches grow), as a wait
// that polls for a lock does, and no read of an open file does. False when 30 s passed first.
bool WaitUntilWaitingForLock(pid_t pid, const std::string& path);
