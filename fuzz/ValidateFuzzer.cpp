// Any text: ValidatePlc neither crashes nor leaks nor changes the text, fills the record
// exactly when it accepts, and shows one message exactly when it refuses. An accepted text
// rebuilds within its buffer to a canonical text that validates to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AddressFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Driver();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AddressDriver& driver = Driver();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string given = text;
  driver.messages.Clear();

  AddressRecord record{};
  const bool valid = Validate(record, given.c_str());
  Require(given == text);
  Require(driver.messages.Messages().size() == (valid ? 0u : 1u));
  Require((record.compiled != nullptr) == valid);
  Require(record.resolved == (valid ? 1u : 0u));
  if (!valid) {
    Require(record.typeClass == 0 && record.bitAccess == 0);
    return 0;
  }

  GuardedText canonical;
  Require(driver.rebuild(&record, canonical.Out(), 0));
  Require(canonical.Intact());
  AddressRecord again{};
  Require(Validate(again, canonical.Out()));
  Require(SameAddress(*again.compiled, *record.compiled));
  Require(again.typeClass == record.typeClass && again.bitAccess == record.bitAccess);

  GuardedText twice;
  Require(driver.rebuild(&again, twice.Out(), 0));
  Require(std::string(twice.Out()) == canonical.Out());
  Require(driver.messages.Messages().empty());
  delete record.compiled;
  delete again.compiled;
  return 0;
}
