/*
 * Moves link settings between list boxes, the record's fields and the attributes file, with an
 * AtrImage as the byte buffer for both reading and writing.
 */
#include "attributes/PlcAttributes.h"

#include <utility>

#include "attributes/AtrImage.h"
#include "attributes/AtrMessages.h"
#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "gesnpx/platform/messages/MessageBox.h"

CPlcAttributes::CPlcAttributes() noexcept = default;

CPlcAttributes::~CPlcAttributes() = default;

void CPlcAttributes::SetParityFromList(CComboBox& list) noexcept {
  const auto position = static_cast<std::uint8_t>(list.SendMessage(CB_GETCURSEL));
  parity = codes_.ConvertUnsignedChartoParityEnum(position);
}

void CPlcAttributes::SetStopBitsFromList(CComboBox& list) noexcept {
  const auto position = static_cast<std::uint8_t>(list.SendMessage(CB_GETCURSEL));
  stopBits = codes_.ConvertUnsignedChartoStopEnum(position);
}

void CPlcAttributes::ClearIds() noexcept {
  idCount = 0;
  // Clears all entries, not just the first idCount; defaultId keeps its value.
  for (CString& text : idText) {
    text.Empty();
  }
  idIndex.fill(0);
}

void CPlcAttributes::AddId(CString text, std::uint8_t slot) {
  // With 15 IDs stored, the next takes entry 15 and idCount becomes 16; one more would run past
  // the arrays.
  if (idCount >= atr::kMostIds) {
    return;
  }
  idText[idCount] = std::move(text);
  idIndex[idCount] = slot;
  ++idCount;
}

bool CPlcAttributes::Read(CString path) {
  CFile file;
  // A failed open needs no test here, since the overload checks IsOpen and shows the message.
  file.Open(path, CFile::modeRead);
  return Read(file);
}

bool CPlcAttributes::Read(CFile& file) {
  AtrImage image;
  bool complete = false;
  if (file.IsOpen()) {
    // A longer file is read only as far as the longest file the format allows.
    const std::optional<UINT> got = file.Read(image.bytes.data(), image.bytes.size());
    // Testing got first keeps an empty optional from being dereferenced; *got limits decoding to
    // the bytes read.
    complete = got && DecodeAtrImage({image.bytes.data(), *got}, codes_, *this);
    file.Close();
  }
  if (!complete) {
    AfxMessageBox(kAtrOpenFailed, MB_ICONEXCLAMATION, 0);
  }
  return complete;
}

bool CPlcAttributes::Write(CString path) {
  const AtrImage image = EncodeAtrImage(*this, codes_);
  if (path.IsEmpty()) {
    AfxMessageBox(kAtrSaveFailed, MB_ICONEXCLAMATION, 0);
    return false;
  }
  // View spans only the encoded size, not the whole array.
  return SaveFileSafely(path, image.View());
}
