/*
 * Has plchost create one settings file on first use and keeps its bytes, so that Reset can undo
 * what a run wrote.
 */
#include "host/SettingsSession.h"

#include "host/InProcessPlchost.h"

SettingsFile::SettingsFile() : path(FuzzFolder() + "/link.atr") {
  Require(RunPlchostHere({"atr", "create", path}).status == 0);
  start = FileBytes(path);
  Require(!start.empty());
}

void SettingsFile::Reset() const {
  WriteFile(path, start);
}

const SettingsFile& TheSettingsFile() {
  static const SettingsFile file;
  return file;
}

std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size, std::size_t most) {
  // An empty input gives one empty piece. With most 2, the bytes a, NUL, b, NUL, c give "a" and
  // "b".
  std::vector<std::string> pieces(1);
  for (std::size_t at = 0; at < size; ++at) {
    if (data[at] != 0) {
      pieces.back() += static_cast<char>(data[at]);
    } else if (pieces.size() < most) {
      pieces.emplace_back();
    } else {
      break;
    }
  }
  return pieces;
}
