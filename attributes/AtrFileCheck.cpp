#include "attributes/AtrFileCheck.h"

#include <array>
#include <optional>

#include "gesnpx/atr_format.h"
#include "gesnpx/platform/file/CFile.h"

AtrFileFound FindAtrFile(LPCSTR path, AtrIdentity identity) noexcept {
  CFile file;
  if (CFileException error; !file.Open(path, CFile::modeRead, &error)) {
    switch (error.m_cause) {
      case CFileException::fileNotFound:
        return AtrFileFound::kNothing;
      case CFileException::sharingViolation:
        return AtrFileFound::kInUse;
      default:
        return AtrFileFound::kUnreadable;
    }
  }
  // The protocol code is read with the two codes but not compared.
  std::array<std::uint8_t, atr::kProtocolCode + 1> first{};
  const std::optional<UINT> got = file.Read(first.data(), first.size());
  if (!got) {
    return AtrFileFound::kUnreadable;
  }
  const bool matches = *got > atr::kModelCode && first[atr::kMfgCode] == identity.mfgCode &&
                       first[atr::kModelCode] == identity.modelCode;
  return matches ? AtrFileFound::kThisDriver : AtrFileFound::kOtherDriver;
}
