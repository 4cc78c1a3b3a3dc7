#pragma once

// What the address fuzz targets share: the driver loaded once through the platform loader as a
// host loads it, its address entry points, and the checks they assert with.

#include <array>
#include <cstddef>
#include <optional>

#include "gesnpx/exports.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "support/GuardedText.h"
#include "support/MessageRecorder.h"

inline void Require(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

struct AddressDriver {
  ValidatePlcFunction validate;
  ReBuildAddressFunction rebuild;
  MessageRecorder& messages;
};

// Loads the driver on the first call and keeps it, and a presenter, until the process ends.
inline AddressDriver& Driver() {
  static MessageRecorder messages;
  static ScopedMessagePresenter presenter(messages);
  static std::optional<LoadedModule> module = LoadModule(GESNPX_MODULE_PATH).module;
  Require(module.has_value());
  static AddressDriver driver{module->Entry<ValidatePlcFunction>("ValidatePlc"),
                              module->Entry<ReBuildAddressFunction>("ReBuildAddress"), messages};
  Require(driver.validate && driver.rebuild);
  return driver;
}

inline bool Validate(AddressRecord& record, const char* text) {
  return Driver().validate(&record, text, 0, 0, false, false);
}

inline bool SameAddress(const CompiledAddress& left, const CompiledAddress& right) {
  return left.id == right.id && left.type == right.type && left.offsetHigh == right.offsetHigh &&
         left.offsetLow == right.offsetLow && left.bit == right.bit;
}
