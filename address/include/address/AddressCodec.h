#pragma once

#include <cstdint>

#include "address/AddressMessages.h"
#include "gesnpx/address_map.h"
#include "gesnpx/records.h"
#include "korrin/CKorrin.h"

// The object that serves one call of an address entry point: it compiles a text into the
// host's record and rebuilds the canonical text of a record, telling the user of a rejection
// while its message switch is on.
class CAddressCodec final {
 public:
  // Built and destroyed in every call, so both stay inline and nothing is dispatched.
  explicit CAddressCodec(bool showMessages) noexcept { korrin_.messagesOn = showMessages; }
  ~CAddressCodec() = default;
  CAddressCodec(const CAddressCodec&) = delete;
  CAddressCodec& operator=(const CAddressCodec&) = delete;

  // What a validation asks of the address beyond the parse.
  struct Checks {
    std::uint32_t expectedClass;  // the typeClass asked for, when checkClass
    std::int32_t wordData;        // nonzero for a word-sized data item, when checkSize
    bool checkClass;
    bool checkSize;
  };

  // One validation as the entry points make it: a codec for the call with the message switch
  // given, the parse, then the checks asked for, which show no message. The record is filled
  // by a successful parse whatever the checks say. scratch goes to every conversion. Nothing
  // is thrown: an allocation or a message box that fails ends it with false, so that an
  // export passes its arguments on in registers and jumps here.
  static bool Validate(AddressRecord& record, const char* text, Checks checks, bool showMessages,
                       char* scratch) noexcept;

  // Whether a data item of word size (wordData nonzero) or of bit size fits at the address a
  // successful parse compiled into record. Read from the record, so that a caller keeps
  // nothing of the codec's across the parse.
  static bool FitsDataSize(const AddressRecord& record, std::int32_t wordData) noexcept {
    const CompiledAddress& compiled = *record.compiled;
    if (gesnpx::IsWordType(compiled.type)) {
      return wordData != 0;
    }
    // A word of a bit type must start on a word boundary.
    return wordData == 0 || compiled.bit == 0;
  }

  // Writes the canonical text of record into out (kAddressTextSize bytes). On false out holds
  // what was written before the failing step.
  bool Format(const AddressRecord& record, char* out);

 private:
  // Compiles text into the first four fields of record. On false the record is untouched and
  // nothing is allocated. Only Validate calls it, into which it is inlined.
  [[gnu::always_inline]] inline bool Parse(const char* text, AddressRecord& record, char* scratch);
  bool Reject(AddressMessage message) noexcept;

  CKorrin korrin_;
};
