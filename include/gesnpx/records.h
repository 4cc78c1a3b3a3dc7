#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

// The records that the driver module and its host share. Their published layout is the
// 32-bit one; on x86-64 the same structs take their natural layout. Both are pinned below.

#include <cstddef>
#include <cstdint>

#include "gesnpx/platform/string/CString.h"

namespace gesnpx {

// A compiled address: five bytes that the module allocates with the global operator new and
// the host owns (and deletes) from the moment it is stored in an AddressRecord.
struct CompiledAddress {
  std::uint8_t id;          // 1 to 16, or 255 without an ID prefix
  std::uint8_t type;        // memory type: its index in gesnpx::kMemoryMap (address_map.h)
  std::uint8_t offsetHigh;  // bits 15 to 8 of the offset
  std::uint8_t offsetLow;   // bits 7 to 0 of the offset
  std::uint8_t bit;         // (number - 1) mod 16
};

// The host's address record.
struct AddressRecord {
  CompiledAddress* compiled;
  std::uint32_t typeClass;  // 0 for a general memory type (G, M, T, R), else 1
  std::uint32_t bitAccess;  // 1 for single-bit access, 0 for word access
  std::uint32_t resolved;   // 1 once an address was compiled into the record
  CString hostText;         // the host's own; copied, never read
  std::uint8_t hostBytes[10];
};

// The host's details record. The host's record may be longer; nothing after flag3 and
// nothing in the padding after protocolCode belongs to the module.
struct PlcDetailsRecord {
  CString displayName;
  CString shortName;
  std::uint8_t mfgCode;
  std::uint8_t modelCode;
  std::uint8_t protocolCode;
  CString mfgName;
  CString modelName;
  CString protocolName;
  CString helpFileName;
  // Constants the host reads for this driver and the module writes as they are: number2 is the
  // help context of the settings dialog (kSettingsHelpContext); what the host makes of
  // the others and of the flags is its own.
  std::uint32_t number1;
  std::uint32_t number2;
  std::uint32_t number3;
  std::uint32_t number4;
  std::uint32_t number5;
  std::uint32_t number6;
  std::uint32_t number7;
  std::uint8_t flag1;
  std::uint8_t flag2;
  std::uint8_t flag3;
};

static_assert(sizeof(bool) == 1, "a bool crosses the boundary as one byte");
static_assert(sizeof(CompiledAddress) == 5);

#if defined(__i386__)
static_assert(offsetof(AddressRecord, compiled) == 0);
static_assert(offsetof(AddressRecord, typeClass) == 4);
static_assert(offsetof(AddressRecord, bitAccess) == 8);
static_assert(offsetof(AddressRecord, resolved) == 12);
static_assert(offsetof(AddressRecord, hostText) == 16);
static_assert(offsetof(AddressRecord, hostBytes) == 20);
static_assert(sizeof(AddressRecord) == 32);

static_assert(offsetof(PlcDetailsRecord, displayName) == 0);
static_assert(offsetof(PlcDetailsRecord, shortName) == 4);
static_assert(offsetof(PlcDetailsRecord, mfgCode) == 8);
static_assert(offsetof(PlcDetailsRecord, modelCode) == 9);
static_assert(offsetof(PlcDetailsRecord, protocolCode) == 10);
static_assert(offsetof(PlcDetailsRecord, mfgName) == 12);
static_assert(offsetof(PlcDetailsRecord, modelName) == 16);
static_assert(offsetof(PlcDetailsRecord, protocolName) == 20);
static_assert(offsetof(PlcDetailsRecord, helpFileName) == 24);
static_assert(offsetof(PlcDetailsRecord, number1) == 28);
static_assert(offsetof(PlcDetailsRecord, number2) == 32);
static_assert(offsetof(PlcDetailsRecord, number3) == 36);
static_assert(offsetof(PlcDetailsRecord, number4) == 40);
static_assert(offsetof(PlcDetailsRecord, number5) == 44);
static_assert(offsetof(PlcDetailsRecord, number6) == 48);
static_assert(offsetof(PlcDetailsRecord, number7) == 52);
static_assert(offsetof(PlcDetailsRecord, flag1) == 56);
static_assert(offsetof(PlcDetailsRecord, flag2) == 57);
static_assert(offsetof(PlcDetailsRecord, flag3) == 58);
static_assert(sizeof(PlcDetailsRecord) == 60);
#elif defined(__x86_64__)
static_assert(offsetof(AddressRecord, compiled) == 0);
static_assert(offsetof(AddressRecord, typeClass) == 8);
static_assert(offsetof(AddressRecord, bitAccess) == 12);
static_assert(offsetof(AddressRecord, resolved) == 16);
static_assert(offsetof(AddressRecord, hostText) == 24);
static_assert(offsetof(AddressRecord, hostBytes) == 32);
static_assert(sizeof(AddressRecord) == 48);

static_assert(offsetof(PlcDetailsRecord, displayName) == 0);
static_assert(offsetof(PlcDetailsRecord, shortName) == 8);
static_assert(offsetof(PlcDetailsRecord, mfgCode) == 16);
static_assert(offsetof(PlcDetailsRecord, modelCode) == 17);
static_assert(offsetof(PlcDetailsRecord, protocolCode) == 18);
static_assert(offsetof(PlcDetailsRecord, mfgName) == 24);
static_assert(offsetof(PlcDetailsRecord, modelName) == 32);
static_assert(offsetof(PlcDetailsRecord, protocolName) == 40);
static_assert(offsetof(PlcDetailsRecord, helpFileName) == 48);
static_assert(offsetof(PlcDetailsRecord, number1) == 56);
static_assert(offsetof(PlcDetailsRecord, number2) == 60);
static_assert(offsetof(PlcDetailsRecord, number3) == 64);
static_assert(offsetof(PlcDetailsRecord, number4) == 68);
static_assert(offsetof(PlcDetailsRecord, number5) == 72);
static_assert(offsetof(PlcDetailsRecord, number6) == 76);
static_assert(offsetof(PlcDetailsRecord, number7) == 80);
static_assert(offsetof(PlcDetailsRecord, flag1) == 84);
static_assert(offsetof(PlcDetailsRecord, flag2) == 85);
static_assert(offsetof(PlcDetailsRecord, flag3) == 86);
static_assert(sizeof(PlcDetailsRecord) == 88);
#else
#error "the record layout is pinned for i386 and x86-64 only"
#endif

}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
