// The module leaves its host's signals as the host set them, even where a save goes past the
// file size limit that the host chose to live with.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <vector>

#include "gesnpx/exports.h"
#include "support/AtrFiles.h"
#include "support/LoadedDriver.h"
#include "support/ScratchFolder.h"

namespace {

// What the process does with each signal that may be asked about, and which it blocks.
struct Dispositions {
  std::vector<std::pair<int, struct sigaction>> actions;
  sigset_t blocked{};
};

Dispositions Current() {
  Dispositions now;
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0) {
      now.actions.emplace_back(signal, action);
    }
  }
  ::sigprocmask(SIG_SETMASK, nullptr, &now.blocked);
  return now;
}

// Compared signal by signal: the sets hold more bytes than the system fills.
bool SameSet(const sigset_t& one, const sigset_t& other) {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&one, signal) != sigismember(&other, signal)) {
      return false;
    }
  }
  return true;
}

bool Same(const Dispositions& before, const Dispositions& after) {
  if (before.actions.size() != after.actions.size() || !SameSet(before.blocked, after.blocked)) {
    return false;
  }
  for (std::size_t index = 0; index < before.actions.size(); ++index) {
    const auto& [signal, was] = before.actions[index];
    const auto& [sameSignal, is] = after.actions[index];
    if (signal != sameSignal || was.sa_handler != is.sa_handler || was.sa_flags != is.sa_flags ||
        !SameSet(was.sa_mask, is.sa_mask)) {
      ADD_FAILURE() << "signal " << signal << " changed: handler "
                    << reinterpret_cast<void*>(was.sa_handler) << " -> "
                    << reinterpret_cast<void*>(is.sa_handler) << ", flags " << was.sa_flags
                    << " -> " << is.sa_flags;
      return false;
    }
  }
  return true;
}

// A host's own choices, undone when the test ends: SIGXFSZ ignored, as plchost does, and a
// handler for SIGUSR1.
class HostSignals {
 public:
  HostSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &xfsz_);
    struct sigaction handler {};
    handler.sa_handler = [](int) {};
    handler.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &handler, &usr1_);
  }
  ~HostSignals() {
    ::sigaction(SIGXFSZ, &xfsz_, nullptr);
    ::sigaction(SIGUSR1, &usr1_, nullptr);
  }
  HostSignals(const HostSignals&) = delete;
  HostSignals& operator=(const HostSignals&) = delete;

 private:
  struct sigaction xfsz_ {};
  struct sigaction usr1_ {};
};

// No byte may be written while this lives.
class NoFileSize {
 public:
  NoFileSize() {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit none = before_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileSize() { ::setrlimit(RLIMIT_FSIZE, &before_); }
  NoFileSize(const NoFileSize&) = delete;
  NoFileSize& operator=(const NoFileSize&) = delete;

 private:
  rlimit before_{};
};

TEST(SignalDispositionTest, LoadSavesAndFreeLeaveTheHostsSignalsAsTheyWere) {
  const HostSignals host;
  ScratchFolder folder;
  const std::string kept = folder.Path("kept.atr");
  WriteBytes(kept, AtrFileWithIds(2));
  const Dispositions before = Current();
  {
    MessageRecorder messages;
    const ScopedMessagePresenter presenter(messages);
    LoadedModule driver = LoadDriver();
    const auto create = driver.Entry<AtrFileFunction>("CreateAtrFileWithDefaultAttributes");
    ASSERT_NE(create, nullptr);
    {
      const NoFileSize limit;
      EXPECT_FALSE(create(CString(kept.c_str()))) << "past the limit, the save fails";
      EXPECT_FALSE(create(CString(folder.Path("new.atr").c_str())));
    }
    EXPECT_TRUE(create(CString(folder.Path("made.atr").c_str())));
  }
  EXPECT_TRUE(Same(before, Current()));
  EXPECT_EQ(ReadBytes(kept), AtrFileWithIds(2));
  EXPECT_EQ(ReadBytes(folder.Path("made.atr")), DefaultAtrFile());
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"kept.atr", "made.atr"}));
}

}  // namespace
