#pragma once

#include <QFont>
#include <QRect>

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/window/DialogTemplate.h"

// Dialog units turned into pixels the way the original platform does it: a horizontal unit is
// a quarter of the font's average character width, a vertical unit an eighth of its height.

struct DialogBaseUnits {
  int x;  // the average character width
  int y;  // the character height
};

// The template's font when the system has it, else the closest sans-serif face, at the
// template's point size.
GESNPX_API QFont DialogFont(const DialogTemplate& dialog);

GESNPX_API DialogBaseUnits BaseUnitsOf(const QFont& font);

// Scales as the platform's MulDiv does: rounded to the nearest pixel.
GESNPX_API QRect ToPixels(const DialogRect& rect, DialogBaseUnits units);
