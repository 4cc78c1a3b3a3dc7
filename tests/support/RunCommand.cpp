#include "tests/support/RunCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

CommandResult RunCommand(const std::string& commandLine, const std::string& input) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("gesnpx-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto inputFile = folder / "stdin";
  const auto errorFile = folder / "stderr";
  std::ofstream(inputFile, std::ios::binary) << input;

  const std::string line = commandLine + " <" + inputFile.string() + " 2>" + errorFile.string();
  CommandResult result{-1, {}, {}};
  if (FILE* pipe = ::popen(line.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
      result.output.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  result.errors = ReadFile(errorFile);
  std::filesystem::remove_all(folder);
  return result;
}

std::string PlchostPath() {
  return (std::filesystem::path(GESNPX_LIBRARY_DIR).parent_path() / "bin" / "plchost").string();
}
