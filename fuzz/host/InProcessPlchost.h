#pragma once

// plchost run inside the fuzzer, as a shell would run it: a command line, standard input from
// bytes, standard output and standard error taken.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct PlchostRun {
  int status;
  std::string output;
  std::string errors;
};

// plchost --module MODULE ARGUMENTS..., with input as its standard input.
PlchostRun RunPlchostHere(const std::vector<std::string>& arguments, std::string_view input = {});

// Stops the fuzzer on an input for which a property does not hold.
void Require(bool condition);

// Whether a text is UTF-8, as a JSON library that refuses anything else reads it.
bool IsUtf8(std::string_view text);

// The lines of an output, each with its line end; false where the output does not end one.
bool SplitLines(std::string_view output, std::vector<std::string_view>& lines);

// Each line of the output as one JSON document: what plchost prints with --json.
std::vector<nlohmann::ordered_json> JsonLines(std::string_view output);

// A usage error or a failure as plchost gives it: one line on standard error that begins with
// "plchost: " and then prefix, in UTF-8; what follows prefix is handed back.
std::string_view OneErrorLine(const PlchostRun& run, std::string_view prefix);

// How an error line quotes a text ('...', escaped as in a JSON string, a byte that is not
// UTF-8 as \xNN) read back: the text at the start of quoted up to its closing "'", or nothing
// when quoted has no such text. Tried at each "'" from the first, so that a quote in the text
// does not end it early: true when one reading gives text.
bool QuotesText(std::string_view quoted, std::string_view text);

// The bytes of a file, empty when there is none.
std::vector<std::uint8_t> FileBytes(const std::string& path);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A folder of the fuzzer's own for the files of its runs, made once.
const std::string& FuzzFolder();
