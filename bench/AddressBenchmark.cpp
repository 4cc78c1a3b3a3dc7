// The address entry points as the host calls them, messages off, against their floors and a
// peer, all in one run with the repetitions interleaved:
// - BM_ValidateFloorExport: the same call into a module that does what every validation must
//   do and no parsing (bench/floor), loaded the same way; the goal is BM_ValidatePlc at most
//   1.4 times this floor;
// - BM_ValidateRegexPeer: the same language parsed with std::regex, at least 10 times ours;
// - BM_NewDelete5: one new and delete of the five-byte CompiledAddress, which BM_ReBuildAddress
//   (no allocation at all) stays under.
// BM_AddressRatios times batches of each in turn, so that all meet the same load of a busy
// machine, and reports the three ratios. Each benchmark counts its allocations per iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

#include "RegexPeer.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "instrumentation/AllocationCounter.h"

namespace {

// A mix of what users type: both forms, ID prefixes, word access, one and two letters.
constexpr std::array<const char*, 8> kTypicalTexts{
    "%R0001", "3-%R0100", "%I0009*", "16-%AQ8192", "%M0017", "100r", "%SA0009*", "%T0256",
};

constexpr int kRepetitions = 10;

struct AddressEntries {
  ValidatePlcFunction validate = nullptr;
  ReBuildAddressFunction rebuild = nullptr;
};

// A module, loaded for the whole run with its messages off since a silent call, and its
// address entry points.
struct AddressModule {
  explicit AddressModule(const char* path) : module(LoadModule(path).module) {
    if (!module) {
      return;
    }
    if (const auto silently = module->Entry<ValidatePlcFunction>("ValidatePlcWithOutMsg")) {
      AddressRecord record{};
      silently(&record, "%R0001", 0, 0, false, false);
      delete record.compiled;
    }
    entries = {module->Entry<ValidatePlcFunction>("ValidatePlc"),
               module->Entry<ReBuildAddressFunction>("ReBuildAddress")};
  }
  std::optional<LoadedModule> module;
  AddressEntries entries;
};

const AddressEntries& Driver() {
  static const AddressModule driver(GESNPX_MODULE_PATH);
  return driver.entries;
}

const AddressEntries& Floor() {
  static const AddressModule floor(GESNPX_FLOOR_MODULE_PATH);
  return floor.entries;
}

class AllocationsPerIteration {
 public:
  explicit AllocationsPerIteration(benchmark::State& state)
      : state_(state), before_(AllocationCount()) {}
  ~AllocationsPerIteration() {
    state_.counters["allocations"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before_), benchmark::Counter::kAvgIterations);
  }
  AllocationsPerIteration(const AllocationsPerIteration&) = delete;
  AllocationsPerIteration& operator=(const AllocationsPerIteration&) = delete;

 private:
  benchmark::State& state_;
  std::size_t before_;
};

// The record of the host's tag, validated again and again; the host deletes every address it
// is handed.
template <typename Validate>
void ValidateTypicalTexts(Validate&& validate, std::size_t& next) {
  AddressRecord record{};
  benchmark::DoNotOptimize(validate(record, kTypicalTexts[next]));
  delete record.compiled;
  next = (next + 1) % kTypicalTexts.size();
}

bool ThroughExport(const AddressEntries& entries, AddressRecord& record, const char* text) {
  return entries.validate(&record, text, 0, 0, false, false);
}

// The driver, the floor and the peer must compile every typical text alike, or the
// comparison says nothing.
bool AllAgree(benchmark::State& state) {
  const AddressEntries& driver = Driver();
  if (!driver.validate || !driver.rebuild || !Floor().validate) {
    state.SkipWithError("the driver or the floor module does not load");
    return false;
  }
  for (const char* text : kTypicalTexts) {
    AddressRecord ours{};
    AddressRecord peer{};
    const bool agree = ThroughExport(driver, ours, text) && ValidateWithRegex(peer, text) &&
                       *reinterpret_cast<const std::array<std::uint8_t, 5>*>(ours.compiled) ==
                           *reinterpret_cast<const std::array<std::uint8_t, 5>*>(peer.compiled) &&
                       ours.typeClass == peer.typeClass && ours.bitAccess == peer.bitAccess;
    delete ours.compiled;
    delete peer.compiled;
    if (!agree) {
      state.SkipWithError("the regex peer reads a typical text otherwise than the driver");
      return false;
    }
  }
  return true;
}

void BM_ValidatePlc(benchmark::State& state) {
  if (!AllAgree(state)) {
    return;
  }
  const AddressEntries& driver = Driver();
  std::size_t next = 0;
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    ValidateTypicalTexts([&](AddressRecord& record,
                             const char* text) { return ThroughExport(driver, record, text); },
                         next);
  }
}
BENCHMARK(BM_ValidatePlc)->Repetitions(kRepetitions);

void BM_ValidateFloorExport(benchmark::State& state) {
  if (!AllAgree(state)) {
    return;
  }
  const AddressEntries& floor = Floor();
  std::size_t next = 0;
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    ValidateTypicalTexts(
        [&](AddressRecord& record, const char* text) { return ThroughExport(floor, record, text); },
        next);
  }
}
BENCHMARK(BM_ValidateFloorExport)->Repetitions(kRepetitions);

void BM_ValidateRegexPeer(benchmark::State& state) {
  if (!AllAgree(state)) {
    return;
  }
  std::size_t next = 0;
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    ValidateTypicalTexts(ValidateWithRegex, next);
  }
}
BENCHMARK(BM_ValidateRegexPeer)->Repetitions(kRepetitions);

// Records of the typical texts, each with its compiled address in place.
struct TypicalRecords {
  explicit TypicalRecords(const AddressEntries& driver) {
    for (std::size_t index = 0; index < records.size(); ++index) {
      ThroughExport(driver, records[index], kTypicalTexts[index]);
      compiled[index] = *records[index].compiled;
      delete records[index].compiled;
      records[index].compiled = &compiled[index];
    }
  }
  std::array<CompiledAddress, kTypicalTexts.size()> compiled{};
  std::array<AddressRecord, kTypicalTexts.size()> records{};
};

void BM_ReBuildAddress(benchmark::State& state) {
  if (!AllAgree(state)) {
    return;
  }
  const AddressEntries& driver = Driver();
  const TypicalRecords typical(driver);
  std::array<char, kAddressTextSize> text{};
  std::size_t next = 0;
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(driver.rebuild(&typical.records[next], text.data(), 0));
    benchmark::DoNotOptimize(text.data());
    next = (next + 1) % typical.records.size();
  }
}
BENCHMARK(BM_ReBuildAddress)->Repetitions(kRepetitions);

void BM_NewDelete5(benchmark::State& state) {
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    auto* compiled = new CompiledAddress{255, 9, 0, 0, 0};
    benchmark::DoNotOptimize(compiled);
    delete compiled;
  }
}
BENCHMARK(BM_NewDelete5)->Repetitions(kRepetitions);

// Batches of each call in turn, each batch timed alone.
void BM_AddressRatios(benchmark::State& state) {
  if (!AllAgree(state)) {
    return;
  }
  const AddressEntries& driver = Driver();
  const AddressEntries& floor = Floor();
  const TypicalRecords typical(driver);
  std::array<char, kAddressTextSize> text{};
  using Clock = std::chrono::steady_clock;
  constexpr std::size_t kBatch = 512;
  constexpr std::size_t kPeerBatch = kBatch / 8;  // the peer is slow
  std::array<Clock::duration, 5> spent{};
  const auto timed = [&](std::size_t slot, std::size_t calls, auto&& call) {
    std::size_t next = 0;
    const Clock::time_point start = Clock::now();
    for (std::size_t count = 0; count < calls; ++count) {
      call(next);
    }
    spent[slot] += Clock::now() - start;
  };
  const auto ours = [&](AddressRecord& record, const char* given) {
    return ThroughExport(driver, record, given);
  };
  const auto parseFree = [&](AddressRecord& record, const char* given) {
    return ThroughExport(floor, record, given);
  };
  for (auto _ : state) {
    timed(0, kBatch, [&](std::size_t& next) { ValidateTypicalTexts(ours, next); });
    timed(1, kBatch, [&](std::size_t& next) { ValidateTypicalTexts(parseFree, next); });
    timed(2, kPeerBatch, [&](std::size_t& next) { ValidateTypicalTexts(ValidateWithRegex, next); });
    timed(3, kBatch, [&](std::size_t& next) {
      benchmark::DoNotOptimize(driver.rebuild(&typical.records[next], text.data(), 0));
      next = (next + 1) % typical.records.size();
    });
    timed(4, kBatch, [&](std::size_t&) {
      auto* compiled = new CompiledAddress{255, 9, 0, 0, 0};
      benchmark::DoNotOptimize(compiled);
      delete compiled;
    });
  }
  const auto perCall = [&](std::size_t slot, std::size_t calls) {
    return std::chrono::duration<double>(spent[slot]).count() / static_cast<double>(calls);
  };
  state.counters["plc_per_floor"] = perCall(0, kBatch) / perCall(1, kBatch);
  state.counters["regex_per_plc"] = perCall(2, kPeerBatch) / perCall(0, kBatch);
  state.counters["rebuild_per_newdelete"] = perCall(3, kBatch) / perCall(4, kBatch);
}
BENCHMARK(BM_AddressRatios)->Repetitions(kRepetitions);

}  // namespace
