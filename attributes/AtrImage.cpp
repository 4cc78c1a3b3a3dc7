#include "attributes/AtrImage.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "attributes/PlcAttributes.h"
#include "gesnpx/serial_codes.h"
#include "korrin/SerialSettings.h"

namespace {

// The codes and texts a host names a file's serial settings by are the helper library's own.
constexpr bool SameCodes(std::span<const SerialChoice> library,
                         std::span<const gesnpx::SerialCode> published) {
  return std::ranges::equal(library, published, [](const SerialChoice& ours, const auto& theirs) {
    return ours.code == theirs.code && ours.text == theirs.text;
  });
}
static_assert(SameCodes(kSeries90BaudRates, gesnpx::kBaudRateCodes));
static_assert(SameCodes(kParities, gesnpx::kParityCodes));
static_assert(SameCodes(kStopBits, gesnpx::kStopBitsCodes));
static_assert(SameCodes(kDataBits, gesnpx::kDataBitsCodes));
static_assert(SameCodes(kLineTypes, gesnpx::kLineTypeCodes));
static_assert(SameCodes(kRtsControls, gesnpx::kRtsControlCodes));
static_assert(SameCodes(kCtsSettings, gesnpx::kCtsCodes));

// Up to 8 characters, the rest of the field NUL.
void PutText(const CString& text, std::uint8_t* field) noexcept {
  // A text of 8 characters or more fills the field with no NUL. For a shorter one only its
  // characters are written, so the rest of the field must already be zero.
  const std::size_t length = std::min<std::size_t>(text.View().size(), atr::kTextFieldSize);
  std::memcpy(field, text.GetString(), length);
}

CString TextOf(const std::uint8_t* field) {
  return CString(atr::TextOfField(field));
}

}  // namespace

AtrImage EncodeAtrImage(const CPlcAttributes& record, const CKorrin& codes) noexcept {
  AtrImage image;
  auto& bytes = image.bytes;
  // The conversions run in this order, before anything else is looked at.
  bytes[atr::kBaudRate] = codes.ConvertBaudrateEnumtoUnsignedChar(record.baudRate);
  bytes[atr::kParity] = codes.ConvertParityEnumtoUnsignedChar(record.parity);
  bytes[atr::kStopBits] = codes.ConvertStopEnumtoUnsignedChar(record.stopBits);
  bytes[atr::kDataBits] = codes.ConvertDataEnumtoUnsignedChar(record.dataBits);
  bytes[atr::kLineType] = codes.ConvertRS232EnumtoUnsignedChar(record.lineType);
  bytes[atr::kCtsRequired] = codes.ConvertRequireCTSEnumtoUnsignedChar(record.ctsRequired);
  bytes[atr::kRtsControl] = codes.ConvertControlRTSEnumtoUnsignedChar(record.rtsControl);

  // The capped count keeps the loop inside the image, and the length word, the count byte and the
  // file size all derive from it, so they agree.
  const std::size_t count = std::min<std::size_t>(record.idCount, atr::kMostIds);
  const std::uint16_t length = atr::LengthWord(count);
  bytes[atr::kMfgCode] = record.mfgCode;
  bytes[atr::kModelCode] = record.modelCode;
  bytes[atr::kProtocolCode] = record.protocolCode;
  std::copy(record.reserved.begin(), record.reserved.end(), bytes.begin() + atr::kReserved);
  // Low byte first: a length of 0x0123 is stored as 23 01.
  bytes[atr::kLength] = static_cast<std::uint8_t>(length & 0xFF);
  bytes[atr::kLength + 1] = static_cast<std::uint8_t>(length >> 8);
  PutText(record.defaultId, &bytes[atr::kDefaultId]);
  bytes[atr::kTimeout] = record.timeout;
  bytes[atr::kPollTime] = record.pollTime;
  bytes[atr::kIdCount] = static_cast<std::uint8_t>(count);
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t offset = atr::IdRecordOffset(index);
    bytes[offset + atr::kIdSlot] = record.idIndex[index];
    PutText(record.idText[index], &bytes[offset + atr::kIdText]);
  }
  image.size = atr::FileSize(count);
  return image;
}

bool DecodeAtrImage(std::span<const std::uint8_t> bytes, const CKorrin& codes,
                    CPlcAttributes& record) {
  // This comes before any indexing, since the loops below rely on count whole ID records being
  // present.
  const std::optional<std::size_t> complete = atr::CompleteIdCount(bytes);
  if (!complete) {
    return false;
  }
  const std::size_t count = *complete;
  // The texts are made first, so that running out of memory leaves the record as it was.
  CString defaultId = TextOf(&bytes[atr::kDefaultId]);
  std::array<CString, atr::kMostIds> texts;
  for (std::size_t index = 0; index < count; ++index) {
    texts[index] = TextOf(&bytes[atr::IdRecordOffset(index) + atr::kIdText]);
  }

  // mfgCode, modelCode, protocolCode and reserved are not taken from the image; the record keeps
  // its own.
  record.defaultId = std::move(defaultId);
  record.idCount = static_cast<std::uint8_t>(count);
  record.baudRate = codes.ConvertUnsignedChartoBaudEnum(bytes[atr::kBaudRate]);
  record.parity = codes.ConvertUnsignedChartoParityEnum(bytes[atr::kParity]);
  record.stopBits = codes.ConvertUnsignedChartoStopEnum(bytes[atr::kStopBits]);
  record.timeout = bytes[atr::kTimeout];
  record.pollTime = bytes[atr::kPollTime];
  // Entries from count on keep their earlier values, so readers must stop at idCount.
  for (std::size_t index = 0; index < count; ++index) {
    record.idIndex[index] = bytes[atr::IdRecordOffset(index) + atr::kIdSlot];
    record.idText[index] = std::move(texts[index]);
  }
  return true;
}
