#pragma once

#include <QFontMetrics>
#include <QString>
#include <vector>

// A text broken greedily at spaces into lines no wider than width, as the original platform's
// static text breaks; words are not split here, so a word too wide shows as a line too wide.
inline std::vector<QString> LinesAtSpaces(const QFontMetrics& metrics, const QString& text,
                                          int width) {
  std::vector<QString> lines;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    if (!lines.empty() && metrics.horizontalAdvance(lines.back() + ' ' + word) <= width) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}
