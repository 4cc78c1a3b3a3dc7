// plchost validate over a whole tag list in /dev/shm, as a process, against one ValidatePlc per
// line measured in the same run on the same texts. Its goal: at most ten ValidatePlc per line,
// whether its output goes to /dev/null or through a pipe to a reader.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DriverLoad.h"
#include "MemoryFolder.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/loader/ModuleLoader.h"

extern char** environ;

namespace {

constexpr std::size_t kLines = 200'000;
constexpr int kValidatePasses = 3;

// What users type and what they mistype; %u takes a number that sweeps each type's range and
// beyond it, so that in-range and out-of-range numbers alternate.
constexpr std::array<const char*, 16> kForms{
    "%%R%04u", "3-%%R%u", "%%I%04u*", "16-%%AQ%u", "%%m%u",    "%ur",    "%%SA%04u*", "%%T%04u",
    "%%r%u",   "%%G%u",   "5R%u",     "%%X%u",     "17-%%R%u", "%%R%u*", "%%M%u**",   "%%Q%u0",
};

std::vector<std::string> TagTexts() {
  std::vector<std::string> texts;
  texts.reserve(kLines);
  for (std::size_t line = 0; line < kLines; ++line) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), kForms[line % kForms.size()],
                  static_cast<unsigned>(1 + (line * 7919) % 17000));
    texts.emplace_back(text.data());
  }
  return texts;
}

// Where plchost's standard output goes: /dev/null, a file, or a pipe that this process reads
// to its end as a program reading plchost's output would.
enum class Output { kNull, kFile, kPipe };

// Reads the pipe to its end; false when a read fails.
bool Drain(int pipe) {
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const ssize_t got = ::read(pipe, buffer.data(), buffer.size());
    if (got == 0) {
      return true;
    }
    if (got < 0 && errno != EINTR) {
      return false;
    }
  }
}

// Runs plchost with standard input from one file and standard output to where output says
// (a file at path for kFile); its exit status, or -1 when it did not start or exit.
int RunPlchost(std::vector<std::string> arguments, const std::string& input, Output output,
               const std::string& path) {
  int pipeEnds[2] = {-1, -1};
  if (output == Output::kPipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return -1;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
  if (output == Output::kPipe) {
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&files, 1,
                                     output == Output::kFile ? path.c_str() : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  bool drained = true;
  if (output == Output::kPipe) {
    ::close(pipeEnds[1]);
    drained = spawned != 0 || Drain(pipeEnds[0]);
    ::close(pipeEnds[0]);
  }
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || !drained) {
    return -1;
  }
  return WEXITSTATUS(status);
}

// Seconds for one ValidatePlc on each text, messages off, each compiled address deleted as a
// host does.
double ValidateAllSeconds(ValidatePlcFunction validate, const std::vector<std::string>& texts) {
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& text : texts) {
    AddressRecord record{};
    benchmark::DoNotOptimize(validate(&record, text.c_str(), 0, 0, false, false));
    delete record.compiled;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Output to /dev/null measures plchost alone; to a file in /dev/shm, the kernel's work of
// storing it as well, which grows with the bytes written; to a pipe, what a program reading
// plchost's output sees, the reading included.
void BM_PlchostValidate(benchmark::State& state, const char* format, Output output) {
  const std::optional<LoadedModule> driver = LoadDriver(state);
  if (!driver) {
    return;
  }
  AddressRecord silent{};
  driver->Entry<ValidatePlcFunction>("ValidatePlcWithOutMsg")(&silent, "%R1", 0, 0, false, false);
  delete silent.compiled;
  const auto validate = driver->Entry<ValidatePlcFunction>("ValidatePlc");
  const std::vector<std::string> texts = TagTexts();
  const MemoryFolder folder;
  {
    std::ofstream list(folder.Path("tags.txt"), std::ios::binary);
    for (const std::string& text : texts) {
      list << text << '\n';
    }
  }
  std::vector<std::string> arguments{GESNPX_PLCHOST_PATH, "--module", GESNPX_MODULE_PATH,
                                     "validate"};
  if (*format != '\0') {
    arguments.emplace_back(format);
  }

  double plchostSeconds = 0;
  double validateSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Some texts are wrong, so 1; 2 is a usage error or lost output.
    if (RunPlchost(arguments, folder.Path("tags.txt"), output, folder.Path("out")) != 1) {
      state.SkipWithError("plchost validate failed");
      return;
    }
    plchostSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The fastest of a few passes: a single pass over the list is what the load of a busy
    // machine moves most, and a slower one would flatter plchost.
    state.PauseTiming();
    double fastest = ValidateAllSeconds(validate, texts);
    for (int pass = 1; pass < kValidatePasses; ++pass) {
      fastest = std::min(fastest, ValidateAllSeconds(validate, texts));
    }
    validateSeconds += fastest;
    state.ResumeTiming();
  }
  const double lines = static_cast<double>(state.iterations()) * static_cast<double>(texts.size());
  state.counters["plchost_ns_per_line"] = plchostSeconds * 1e9 / lines;
  state.counters["ValidatePlc_ns"] = validateSeconds * 1e9 / lines;
  state.counters["ratio"] = plchostSeconds / validateSeconds;
}
struct PlchostCase {
  const char* name;
  const char* format;
  Output output;
};

constexpr std::array<PlchostCase, 6> kPlchostCases{{
    {"readable", "", Output::kNull},
    {"json", "--json", Output::kNull},
    {"readable_to_pipe", "", Output::kPipe},
    {"json_to_pipe", "--json", Output::kPipe},
    {"readable_to_shm", "", Output::kFile},
    {"json_to_shm", "--json", Output::kFile},
}};

[[maybe_unused]] const bool registered = [] {
  for (const PlchostCase& run : kPlchostCases) {
    benchmark::RegisterBenchmark((std::string("BM_PlchostValidate/") + run.name).c_str(),
                                 BM_PlchostValidate, run.format, run.output)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
