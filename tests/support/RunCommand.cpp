/*
 * Runs a shell command to its end and collects its exit status and both output streams. Input and
 * standard error go through files in a scratch folder and only standard output through a pipe, so
 * reading one stream cannot block on another.
 */
#include "support/RunCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/ScratchFolder.h"

CommandResult RunCommand(const std::string& commandLine, const std::string& input) {
  const ScratchFolder folder;
  const std::string inputFile = folder.Path("stdin");
  const std::string errorFile = folder.Path("stderr");
  // The temporary stream closes at the end of this statement, so the input is complete before the
  // command starts.
  std::ofstream(inputFile, std::ios::binary) << input;

  const std::string line = commandLine + " <" + inputFile + " 2>" + errorFile;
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
  const Bytes errors = ReadBytes(errorFile);
  result.errors.assign(errors.begin(), errors.end());
  return result;
}

std::string PlchostPath() {
  // With a library directory of /build/lib, this gives /build/bin/plchost.
  return (std::filesystem::path(GESNPX_LIBRARY_DIR).parent_path() / "bin" / "plchost").string();
}
