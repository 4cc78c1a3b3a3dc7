#pragma once

#include <cstdint>
#include <optional>
#include <string>

// plchost ignores SIGXFSZ, so that a write past the file size limit fails (EFBIG) and the
// module's save fails as any save that cannot write, where the signal would end the run.
void KeepRunningPastTheFileSizeLimit();

// What to say of a save of size bytes that failed when the file size limit (ulimit -f) lies
// below it; nothing when the limit leaves room for it.
std::optional<std::string> PastTheFileSizeLimit(std::uint64_t size);
