#include "DialogUnits.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string_view>

#include "DialogFrame.h"
#include "Latin1.h"

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kReferenceDotsPerInch = 96;
constexpr int kVerticalUnitsPerLine = 8;
constexpr int kButtonMargin = 4;  // each side of a push button's text, inside its bevel
// Left of a frame's title, and right of it to the frame's other end.
constexpr int kTitleMargin = DialogFrame::kTitleIndent + DialogFrame::kTitlePadding;
constexpr int kNarrowestStretch = 60;  // percent of the face's own width
// What a label's text leaves clear of a control beside the side it is not aligned to: the
// template's own face, narrower than the one that stands in, leaves about this much there.
constexpr int kLabelClearance = 2;     // horizontal dialog units
constexpr int kClosedListHeight = 14;  // vertical units: the line a closed list shows

struct FixedFace {
  std::string_view name;
  int pointSize;
  DialogBaseUnits units;  // at 96 dots per inch
};

constexpr std::array<FixedFace, 1> kFixedFaces{{{"MS Sans Serif", 8, {6, 13}}}};

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

QFont StandIn(int pixels) {
  QFont font;
  font.setFamilies(
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Sans Serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QString::fromLatin1(kAlphabet));
  return {(width / 26 + 1) / 2, metrics.height()};
}

// The rows an item shows on; a list's rectangle holds its opened list below.
bool SharesRows(const DialogItem& first, const DialogItem& second) {
  const auto bottom = [](const DialogItem& item) {
    return item.rect.y + (item.kind == ControlKind::ComboBox
                              ? std::min<int>(item.rect.height, kClosedListHeight)
                              : item.rect.height);
  };
  return first.rect.y < bottom(second) && second.rect.y < bottom(first);
}

// The width that a label's lines may take: its rectangle's, less what lies within the
// clearance of a control beside its free side; the rectangle's width for other items.
int RoomOf(const DialogTemplate& dialog, const DialogItem& item, DialogBaseUnits units) {
  const QRect own = ToPixels(item.rect, units);
  if (item.kind != ControlKind::Static) {
    return own.width();
  }
  const bool right = (item.style & SS_TYPEMASK) == SS_RIGHT;
  const int clearance = MulDiv(kLabelClearance, units.x, 4);
  int first = own.left();
  int end = own.left() + own.width();
  for (const DialogItem& other : dialog.items) {
    if (&other == &item || other.IsGroupBox() || !other.Is(WS_VISIBLE) ||
        !SharesRows(item, other)) {
      continue;
    }
    const QRect beside = ToPixels(other.rect, units);
    const bool onTheLeft = beside.center().x() < own.center().x();
    if (right && onTheLeft) {
      first = std::max(first, beside.left() + beside.width() + clearance);
    } else if (!right && !onTheLeft) {
      end = std::min(end, beside.left() - clearance);
    }
  }
  return std::max(0, end - first);
}

bool AllFit(const QFont& font, const DialogTemplate& dialog, DialogBaseUnits units) {
  for (const DialogItem& item : dialog.items) {
    if (!TextFits(font, item, ToPixels(item.rect, units), RoomOf(dialog, item, units))) {
      return false;
    }
  }
  return true;
}

}  // namespace

DialogBaseUnits TemplateBaseUnits(const DialogTemplate& dialog, int dotsPerInch) {
  for (const FixedFace& face : kFixedFaces) {
    if (face.name == dialog.fontName && face.pointSize == dialog.pointSize) {
      return {MulDiv(face.units.x, dotsPerInch, kReferenceDotsPerInch),
              MulDiv(face.units.y, dotsPerInch, kReferenceDotsPerInch)};
    }
  }
  return BaseUnitsOf(StandIn(MulDiv(dialog.pointSize, dotsPerInch, 72)));
}

QFont DialogFont(const DialogTemplate& dialog, DialogBaseUnits units, int dotsPerInch) {
  // The original platform sizes a font in whole pixels; the width gives way, not the height.
  QFont font = StandIn(MulDiv(dialog.pointSize, dotsPerInch, 72));
  if (AllFit(font, dialog, units)) {
    return font;
  }
  int fits = kNarrowestStretch;
  int fitsNot = QFont::Unstretched;
  while (fitsNot - fits > 1) {
    const int middle = (fits + fitsNot) / 2;
    font.setStretch(middle);
    (AllFit(font, dialog, units) ? fits : fitsNot) = middle;
  }
  font.setStretch(fits);
  return font;
}

QStringList WrappedLines(const QFont& font, const QString& text, int width) {
  // Greedy, at spaces only, as the original platform's static text breaks; a word wider than
  // the line is broken where it stops fitting.
  const QFontMetrics metrics(font);
  QStringList lines;
  QString line;
  const auto fits = [&](const QString& candidate) {
    return metrics.horizontalAdvance(candidate) <= width;
  };
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (fits(longer)) {
      line = longer;
      continue;
    }
    if (!line.isEmpty()) {
      lines.push_back(line);
    }
    line = word;
    while (line.size() > 1 && !fits(line)) {
      qsizetype cut = line.size() - 1;
      while (cut > 1 && !fits(line.left(cut))) {
        --cut;
      }
      lines.push_back(line.left(cut));
      line = line.mid(cut);
    }
  }
  if (!line.isEmpty()) {
    lines.push_back(line);
  }
  return lines;
}

int LinesOf(const DialogItem& item) {
  return std::max(1, item.rect.height / kVerticalUnitsPerLine);
}

bool TextFits(const QFont& font, const DialogItem& item, const QRect& pixels, int room) {
  if (item.text.empty()) {
    return true;
  }
  const QFontMetrics metrics(font);
  const QString text = FromLatin1(item.text);
  switch (item.kind) {
    case ControlKind::Static: {
      const QStringList lines = WrappedLines(font, text, pixels.width());
      const auto count = static_cast<int>(lines.size());
      return count <= LinesOf(item) && count * metrics.lineSpacing() <= pixels.height() &&
             std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
               return metrics.horizontalAdvance(line) <= room;
             });
    }
    case ControlKind::Button: {
      const int margin = item.IsGroupBox() ? kTitleMargin : kButtonMargin;
      return metrics.horizontalAdvance(text) + 2 * margin <= pixels.width();
    }
    case ControlKind::Edit:
    case ControlKind::ComboBox:
      return true;
  }
  return true;
}

QRect ToPixels(const DialogRect& rect, DialogBaseUnits units) {
  return {MulDiv(rect.x, units.x, 4), MulDiv(rect.y, units.y, 8), MulDiv(rect.width, units.x, 4),
          MulDiv(rect.height, units.y, 8)};
}

int FittingDotsPerInch(const DialogTemplate& dialog, int dotsPerInch, QSize room) {
  const auto fits = [&](int resolution) {
    const QSize size =
        ToPixels({0, 0, dialog.width, dialog.height}, TemplateBaseUnits(dialog, resolution)).size();
    return size.width() <= room.width() && size.height() <= room.height();
  };
  int fitting = dotsPerInch;
  while (fitting > dotsPerInch / 2 && !fits(fitting)) {
    --fitting;
  }
  return fitting;
}

}  // namespace v1
}  // namespace gesnpx
