// The address entry points as the host calls them, messages off, against the floor of any
// validation: one new and delete of the five-byte CompiledAddress that each validation hands
// the host. Each benchmark counts the allocations it makes per iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <optional>

#include "gesnpx/exports.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "instrumentation/AllocationCounter.h"

namespace {

// A mix of what users type: both forms, ID prefixes, word access, one and two letters.
constexpr std::array<const char*, 8> kTypicalTexts{
    "%R0001", "3-%R0100", "%I0009*", "16-%AQ8192", "%M0017", "100r", "%SA0009*", "%T0256",
};

struct AddressEntries {
  ValidatePlcFunction validate = nullptr;
  ReBuildAddressFunction rebuild = nullptr;
};

// The driver, loaded once, with its messages off since a silent call.
std::optional<AddressEntries> Driver() {
  static std::optional<LoadedModule> module = LoadModule(GESNPX_MODULE_PATH).module;
  if (!module) {
    return std::nullopt;
  }
  static const AddressEntries entries = [] {
    AddressRecord record{};
    module->Entry<ValidatePlcFunction>("ValidatePlcWithOutMsg")(&record, "%R0001", 0, 0, false,
                                                                false);
    delete record.compiled;
    return AddressEntries{module->Entry<ValidatePlcFunction>("ValidatePlc"),
                          module->Entry<ReBuildAddressFunction>("ReBuildAddress")};
  }();
  return entries;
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

void BM_ValidatePlc(benchmark::State& state) {
  const std::optional<AddressEntries> driver = Driver();
  if (!driver) {
    state.SkipWithError("the driver does not load");
    return;
  }
  AddressRecord record{};  // the record of the host's tag, validated again and again
  std::size_t next = 0;
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    const bool valid = driver->validate(&record, kTypicalTexts[next], 0, 0, false, false);
    benchmark::DoNotOptimize(valid);
    delete record.compiled;  // as the host does with every address it is handed
    next = (next + 1) % kTypicalTexts.size();
  }
}
BENCHMARK(BM_ValidatePlc);

void BM_ReBuildAddress(benchmark::State& state) {
  const std::optional<AddressEntries> driver = Driver();
  if (!driver) {
    state.SkipWithError("the driver does not load");
    return;
  }
  std::array<CompiledAddress, kTypicalTexts.size()> compiled{};
  std::array<AddressRecord, kTypicalTexts.size()> records{};
  for (std::size_t index = 0; index < records.size(); ++index) {
    driver->validate(&records[index], kTypicalTexts[index], 0, 0, false, false);
    compiled[index] = *records[index].compiled;
    delete records[index].compiled;
    records[index].compiled = &compiled[index];
  }
  std::array<char, kAddressTextSize> text{};
  std::size_t next = 0;
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    const bool rebuilt = driver->rebuild(&records[next], text.data(), 0);
    benchmark::DoNotOptimize(rebuilt);
    benchmark::DoNotOptimize(text.data());
    next = (next + 1) % records.size();
  }
}
BENCHMARK(BM_ReBuildAddress);

void BM_NewDelete5(benchmark::State& state) {
  const AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    auto* compiled = new CompiledAddress{255, 9, 0, 0, 0};
    benchmark::DoNotOptimize(compiled);
    delete compiled;
  }
}
BENCHMARK(BM_NewDelete5);

}  // namespace

BENCHMARK_MAIN();
