#pragma once

#include <cstdint>

#include "address/AddressMessages.h"
#include "address/MemoryMap.h"
#include "gesnpx/records.h"
#include "korrin/CKorrin.h"

// The object that serves one call of an address entry point: it compiles a text into the
// host's record and rebuilds the canonical text of a record, telling the user of a rejection
// while its message switch is on.
class CAddressCodec {
 public:
  // Built and destroyed in every call, so both stay inline.
  explicit CAddressCodec(bool showMessages) noexcept { korrin_.messagesOn = showMessages; }
  virtual ~CAddressCodec() = default;
  CAddressCodec(const CAddressCodec&) = delete;
  CAddressCodec& operator=(const CAddressCodec&) = delete;

  // Compiles text into the first four fields of record and keeps the address and its class.
  // On false the record is untouched and nothing is allocated. scratch goes to every
  // conversion.
  bool Parse(const char* text, AddressRecord& record, char* scratch);

  // Whether a data item of word size (wordData nonzero) or of bit size fits at the address of
  // the last successful parse; only after one.
  bool FitsDataSize(std::int32_t wordData) const noexcept;

  // Writes the canonical text of record into out (kAddressTextSize bytes). On false out holds
  // what was written before the failing step.
  bool Format(const AddressRecord& record, char* out);

  // The typeClass of the last successful parse; only after one.
  std::uint32_t TypeClass() const noexcept { return IsGeneralMemoryType(compiled_->type) ? 0 : 1; }

 private:
  bool Reject(AddressMessage message);

  CKorrin korrin_;
  // Of the last successful parse: the address handed to the host, which owns it from then on.
  // The host's own fields of the record are not needed.
  const CompiledAddress* compiled_ = nullptr;
};
