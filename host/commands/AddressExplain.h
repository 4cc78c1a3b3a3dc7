#pragma once

// What plchost validate --explain adds to a result: for an address, what it names; for a text
// that is none, the rule it breaks and, where one is plain, the nearest text that passes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gesnpx/records.h"

struct AddressMeaning {
  std::string letters;
  std::string name;
  std::string holds;
  bool bitAccess;
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t step;  // 8 for word access to a bit type
  std::string id;      // what the ID prefix, or its absence, stands for
};

struct BrokenRule {
  std::string rule;                       // UTF-8; the pieces of the text in it read as Latin-1
  std::optional<std::string> suggestion;  // an address, as the module reads it
};

AddressMeaning Meaning(const CompiledAddress& compiled, bool bitAccess);

// passes tells whether the module takes a text; the suggestion is only ever one it takes.
BrokenRule RuleBroken(std::string_view text, const std::function<bool(const std::string&)>& passes);

// "%R registers (16-bit words), word access, numbers 1 to 16384; no ID: …", in UTF-8.
std::string Describe(const AddressMeaning& meaning);
std::string Describe(const BrokenRule& broken);
