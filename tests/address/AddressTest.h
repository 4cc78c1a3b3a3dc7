#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "gesnpx/exports.h"
#include "support/GuardedText.h"
#include "support/LoadedDriver.h"

inline void PrintTo(const ShownMessage& message, std::ostream* out) {
  *out << '"' << message.text << "\" style " << message.style << " help " << message.help;
}

// The five bytes of a compiled address, as numbers that print readably.
using AddressBytes = std::array<unsigned, 5>;

inline AddressBytes BytesOf(const CompiledAddress& compiled) {
  return {compiled.id, compiled.type, compiled.offsetHigh, compiled.offsetLow, compiled.bit};
}

inline constexpr unsigned kNoId = 255;
inline constexpr unsigned kMessageStyle = 0x30;

// The memory types as the driver documents them, kept apart from the module's own table.
struct DocumentedType {
  const char* letters;
  bool bitType;
  bool generalMemory;
  std::uint16_t limit;            // single-bit access; word types: any access
  std::uint16_t wordAccessLimit;  // bit types only
};

inline constexpr auto kDocumentedTypes = std::to_array<DocumentedType>({
    {"I", true, false, 12288, 12273},
    {"Q", true, false, 12288, 12273},
    {"G", true, true, 7680, 7665},
    {"M", true, true, 12288, 12273},
    {"T", true, true, 256, 241},
    {"S", true, false, 128, 113},
    {"SA", true, false, 128, 113},
    {"SB", true, false, 128, 113},
    {"SC", true, false, 128, 113},
    {"R", false, true, 16384, 16384},
    {"AI", false, false, 8192, 8192},
    {"AQ", false, false, 8192, 8192},
});

// A host's record that owns the compiled address stored in it, as the host does.
struct HostAddressRecord {
  HostAddressRecord() = default;
  HostAddressRecord(const HostAddressRecord&) = delete;
  HostAddressRecord& operator=(const HostAddressRecord&) = delete;
  ~HostAddressRecord() { delete record.compiled; }

  AddressRecord record{};
};

// A test with the driver loaded and its four address entry points at hand.
class AddressTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    validate = Export<ValidatePlcFunction>("ValidatePlc");
    validateSilently = Export<ValidatePlcFunction>("ValidatePlcWithOutMsg");
    rebuild = Export<ReBuildAddressFunction>("ReBuildAddress");
    rebuildSilently = Export<ReBuildAddressFunction>("ReBuildAddressWithOutMsg");
  }

  // Validates text with no class or size check.
  bool Validate(AddressRecord& record, const char* text) {
    return validate(&record, text, 0, 0, false, false);
  }

  ValidatePlcFunction validate = nullptr;
  ValidatePlcFunction validateSilently = nullptr;
  ReBuildAddressFunction rebuild = nullptr;
  ReBuildAddressFunction rebuildSilently = nullptr;
};
