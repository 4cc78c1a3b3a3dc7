/*
 * Runs plchost's entry point in the fuzzer's own process: memory files stand in for standard input
 * and output, a string buffer for std::cerr, and the status comes back with both texts. The other
 * functions check such a result: SplitLines feeds JsonLines, and OneErrorLine cuts an error down
 * to the part that QuotesText reads back. Descriptors and streams belong to the whole process, so
 * runs must follow one another and not overlap.
 */
#include "host/InProcessPlchost.h"

#include <stdio_ext.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "Plchost.h"
#include "gesnpx/platform/loader/ModuleLoader.h"

namespace {

// A file in memory, from its start.
class MemoryFile {
 public:
  MemoryFile() : descriptor_(::memfd_create("plchost-fuzz", MFD_CLOEXEC)) {
    Require(descriptor_ >= 0);
  }
  ~MemoryFile() { ::close(descriptor_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int Descriptor() const { return descriptor_; }
  void Write(std::string_view bytes) const {
    Require(::write(descriptor_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    // A duplicated descriptor shares this offset, so without the rewind plchost would start
    // reading at the end.
    Require(::lseek(descriptor_, 0, SEEK_SET) == 0);
  }
  std::string Contents() const {
    std::string contents;
    // Writing through standard output left the shared offset behind the last byte.
    Require(::lseek(descriptor_, 0, SEEK_SET) == 0);
    char block[4096];
    ssize_t count = 0;
    while ((count = ::read(descriptor_, block, sizeof block)) > 0) {
      contents.append(block, static_cast<std::size_t>(count));
    }
    return contents;
  }

 private:
  int descriptor_;
};

// One of this process's descriptors standing for another file until it goes.
class Redirected {
 public:
  // The copy is taken first, because dup2 closes what descriptor stood for; the destructor puts it
  // back.
  Redirected(int descriptor, int to) : descriptor_(descriptor), saved_(::dup(descriptor)) {
    Require(saved_ >= 0 && ::dup2(to, descriptor) == descriptor);
  }
  ~Redirected() {
    ::dup2(saved_, descriptor_);
    ::close(saved_);
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int descriptor_;
  int saved_;
};

}  // namespace

void Require(bool condition) {
  // Unlike assert, this also holds in builds with NDEBUG.
  if (!condition) {
    __builtin_trap();
  }
}

PlchostRun RunPlchostHere(const std::vector<std::string>& arguments, std::string_view input) {
  // Held for the fuzzer's time, as an editor keeps a module it uses: each run's load is then a
  // count, not the library opened again.
  static const std::optional<LoadedModule> held = LoadModule(GESNPX_MODULE_PATH).module;
  Require(held.has_value());
  std::vector<std::string> words{"plchost", "--module", GESNPX_MODULE_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The pointers reach into words, which must not change until the run is over. For {"rebuild"}
  // there are four words and the closing null, so argc is 5 - 1 = 4.
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  const MemoryFile in;
  const MemoryFile out;
  in.Write(input);
  std::ostringstream errors;
  int status = 0;
  {
    // Standard error stays the fuzzer's, for the sanitizers' reports: plchost writes its own
    // lines through std::cerr.
    std::fflush(stdout);
    const Redirected standardInput(STDIN_FILENO, in.Descriptor());
    const Redirected standardOutput(STDOUT_FILENO, out.Descriptor());
    // Drops bytes and the end-of-file mark that an earlier run left in stdin, which this run would
    // otherwise read first.
    __fpurge(stdin);
    std::clearerr(stdin);
    std::clearerr(stdout);
    std::streambuf* const cerr = std::cerr.rdbuf(errors.rdbuf());
    status = RunPlchost(static_cast<int>(argv.size() - 1), argv.data());
    // Both flushes must come while descriptor 1 is still the memory file, or the rest of the
    // output would miss it.
    std::cout.flush();
    std::fflush(stdout);
    std::cerr.rdbuf(cerr);
  }
  // A failed write leaves its mark on std::cout, and later runs would then print nothing.
  std::cout.clear();
  std::clearerr(stdin);
  return {status, out.Contents(), errors.str()};
}

bool IsUtf8(std::string_view text) {
  try {
    // dump throws type_error on a string that is not UTF-8.
    static_cast<void>(nlohmann::json(std::string(text)).dump());
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

bool SplitLines(std::string_view output, std::vector<std::string_view>& lines) {
  lines.clear();
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  // "a\nb" gives the line "a" and false, as start is 2 and the size 3; an empty output gives no
  // lines and true.
  return start == output.size();
}

std::vector<nlohmann::ordered_json> JsonLines(std::string_view output) {
  std::vector<std::string_view> lines;
  Require(SplitLines(output, lines));
  std::vector<nlohmann::ordered_json> documents;
  for (const std::string_view line : lines) {
    // With exceptions off, a bad line comes back as a discarded value; an empty line is one too.
    documents.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
    Require(!documents.back().is_discarded());
  }
  return documents;
}

std::string_view OneErrorLine(const PlchostRun& run, std::string_view prefix) {
  const std::string_view errors = run.errors;
  Require(errors.starts_with("plchost: ") && errors.substr(9).starts_with(prefix));
  // The first line end has to be the last byte, which refuses a missing one as well as a second
  // line.
  Require(errors.find('\n') == errors.size() - 1);
  Require(IsUtf8(errors));
  // The view points into run.errors, so run must outlive it. With prefix "--do '", "plchost: --do
  // 'x'\n" has 18 bytes, and 18 - 10 - 6 = 2 of them, "x'", are left.
  return errors.substr(9 + prefix.size(), errors.size() - 10 - prefix.size());
}

namespace {

int HexDigit(char character) {
  if (character >= '0' && character <= '9') {
    return character - '0';
  }
  if (character >= 'a' && character <= 'f') {
    return character - 'a' + 10;
  }
  // Capital digits are refused, so \x0A is no form while \x0a is.
  return -1;
}

// The text that an escaped form stands for, up to the first byte that is no form.
std::optional<std::string> Unescaped(std::string_view escaped) {
  std::string text;
  for (std::size_t at = 0; at < escaped.size(); ++at) {
    if (escaped[at] != '\\') {
      text += escaped[at];
      continue;
    }
    if (++at == escaped.size()) {
      return std::nullopt;
    }
    const char kind = escaped[at];
    const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 0;
    if (digits > 0) {
      // \xNN for a byte that is not UTF-8; JSON's \u00NN for a control character.
      if (at + digits >= escaped.size()) {
        // at stands on the kind letter, so the last digit is at + digits: in \x4 that is 1 + 2 =
        // 3, past the three bytes.
        return std::nullopt;
      }
      int code = 0;
      for (std::size_t digit = 1; digit <= digits; ++digit) {
        const int value = HexDigit(escaped[at + digit]);
        if (value < 0) {
          return std::nullopt;
        }
        code = code * 16 + value;
      }
      // Only below 0x80 is a code point the same single byte in UTF-8.
      if (code > 0xFF || (kind == 'u' && code >= 0x80)) {
        return std::nullopt;
      }
      text += static_cast<char>(code);
      at += digits;
    } else {
      // The two strings pair up by position.
      const std::string_view letters = "nrtbf\"\\/";
      const std::string_view meant = "\n\r\t\b\f\"\\/";
      const std::size_t which = letters.find(kind);
      if (which == std::string_view::npos) {
        return std::nullopt;
      }
      text += meant[which];
    }
  }
  return text;
}

}  // namespace

bool QuotesText(std::string_view quoted, std::string_view text) {
  for (std::size_t end = quoted.find('\''); end != std::string_view::npos;
       end = quoted.find('\'', end + 1)) {
    // For "a'b': no" and the text "a'b", the quote at 1 reads as "a" and the one at 3 matches.
    if (Unescaped(quoted.substr(0, end)) == text) {
      return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before a
  // run reads the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

namespace {

struct TemporaryFolder {
  std::string path = [] {
    std::string name = "/tmp/gesnpx-fuzz-host-XXXXXX";
    Require(::mkdtemp(name.data()) != nullptr);
    return name;
  }();
  ~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& FuzzFolder() {
  static const TemporaryFolder folder;
  return folder.path;
}
