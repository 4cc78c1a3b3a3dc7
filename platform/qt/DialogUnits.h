#pragma once

#include <QFont>
#include <QRect>

#include "platform/qt/Export.h"
#include "platform/window/DialogTemplate.h"

// Dialog units turned into pixels the way the original platform does it: a horizontal unit is
// a quarter of the font's average character width, a vertical unit an eighth of its height.

struct DialogBaseUnits {
  int x;  // the average character width
  int y;  // the character height
};

// The template's font when the system has it, else the closest sans-serif face, at the
// template's point size.
PLATFORM_QT_API QFont DialogFont(const DialogTemplate& dialog);

PLATFORM_QT_API DialogBaseUnits BaseUnitsOf(const QFont& font);

// Scales as the platform's MulDiv does: rounded to the nearest pixel.
PLATFORM_QT_API QRect ToPixels(const DialogRect& rect, DialogBaseUnits units);
