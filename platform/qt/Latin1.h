#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace gesnpx {
inline namespace v1 {

// Texts cross the window model as Latin-1 bytes: each byte is the character of the same code.
inline QString FromLatin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLatin1(const QString& text) {
  return text.toLatin1().toStdString();
}

}  // namespace v1
}  // namespace gesnpx
