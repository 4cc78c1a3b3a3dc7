#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

#include "gesnpx/platform/window/DialogTemplate.h"

namespace gesnpx {
inline namespace v1 {

// Dialog units turned into pixels the way the original platform does it: a horizontal unit is
// a quarter of the base width, a vertical unit an eighth of the base height, each product
// rounded to the nearest pixel.

struct DialogBaseUnits {
  int x;  // the average character width
  int y;  // the character height
};

// The base units of the template's font at the screen's resolution. For a face whose metrics
// the original platform fixes (the bitmap "MS Sans Serif", which this system does not have)
// they are that face's, so that every rectangle has the size the template was drawn in;
// for any other face, those of the font that stands in for it, by the original's rule.
DialogBaseUnits TemplateBaseUnits(const DialogTemplate& dialog, int dotsPerInch);

// The font that stands in for the template's: Liberation Sans (from fonts-liberation; the
// template's bitmap face has no metric-compatible one) or the closest sans-serif face, at the
// template's size in whole pixels as the original platform rounds it; where a text of the
// template would not fit its rectangle in the lines it was made for, condensed to the widest
// stretch at which all fit, as the template's face is narrower than this one.
QFont DialogFont(const DialogTemplate& dialog, DialogBaseUnits units, int dotsPerInch);

// The lines that a label's text breaks into in a width, as the original platform breaks them:
// at spaces, each line as long as fits.
QStringList WrappedLines(const QFont& font, const QString& text, int width);

// The lines a label's rectangle was made for: one per eight vertical units, the font's height.
int LinesOf(const DialogItem& item);

// Whether the text of an item fits its rectangle in pixels with the font: a label word-wrapped
// in the lines it was made for, each line no wider than room (a label keeps clear of the
// controls beside it), a button's text or a frame's title on one line.
bool TextFits(const QFont& font, const DialogItem& item, const QRect& pixels, int room);

QRect ToPixels(const DialogRect& rect, DialogBaseUnits units);

// The resolution at which the template's dialog unit is turned into pixels: the screen's own,
// or, where the dialog would not fit in room at it, the largest lower one at which it does (the
// dialog units and the font smaller alike), down to half the screen's.
int FittingDotsPerInch(const DialogTemplate& dialog, int dotsPerInch, QSize room);

}  // namespace v1
}  // namespace gesnpx
