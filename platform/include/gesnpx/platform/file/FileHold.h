#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/base/Types.h"

namespace gesnpx {
inline namespace v1 {

// The longest that taking a hold waits for another holder: long enough for a scripted run of
// another host to end, which holds the file for its whole run.
inline constexpr std::chrono::milliseconds kLongestHoldWait{3000};

// Makes a read, a change and a save of the file at one path one step that no other save of
// ours cuts in two, as a scripted run of the settings dialog wants. From Take until the hold
// goes, it keeps the file's exclusive advisory lock (flock), so that every other reader and
// saver that locks (every one of ours, in any process) waits or gives up; the reads (CFile)
// and saves (SaveFileSafely) of this process on the same path, to the same file, go on under
// it without a lock of their own. A save that replaces the file hands the new file's lock to
// the hold, so the file at the path is never without it. A save of that path that would write
// over a file the hold does not hold (another program replaced it, or made it where nothing
// was) writes nothing and answers false.
//
// The hold also tells what the saves of ours under it did, from the saves themselves.
// [ui-thread], like every call of the file layer.
class GESNPX_API FileHold {
 public:
  enum class Taken : std::uint8_t {
    kHeld,       // the file is held
    kNoFile,     // nothing is at the path; a file that a save of ours makes there is held
    kInUse,      // another holder kept a lock on it for all of kLongestHoldWait: not held
    kNotOpened,  // something is there that this process cannot open, or no regular file:
                 // nothing is held, the saves are still counted
  };

  FileHold() noexcept = default;
  ~FileHold();  // lets the file go
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;

  // Opens the file at path (following links as a read does), takes its exclusive lock, waiting
  // at most kLongestHoldWait, and makes sure that the path still names the file locked. A hold
  // holds one path at a time: a second Take lets the first path go. With no memory to keep the
  // path, the answer is kNotOpened and nothing is counted.
  Taken Take(LPCSTR path) noexcept;

  // Whether the hold keeps a file's lock now.
  bool Held() const noexcept { return descriptor_ >= 0; }
  // How many saves of ours wrote the path since Take.
  int Saves() const noexcept { return saves_; }
  // Whether a save of the path was refused because the file there was not the one held.
  bool Displaced() const noexcept { return displaced_; }

 private:
  friend struct HoldAccess;  // the file layer's reads and saves

  GESNPX_INTERNAL void Release() noexcept;

  std::string path_;
  FileHold* next_ = nullptr;  // the holds this process has taken, newest first
  int descriptor_ = -1;       // holds the lock; -1 when nothing is held
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  Taken kind_ = Taken::kInUse;  // what Take found; kInUse: the hold is not among them
  bool displaced_ = false;
  int saves_ = 0;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
