#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

// Where a widget stands on its dialog's window, whichever widget holds it.
inline QRect OnDialog(const QWidget& widget) {
  return {widget.mapTo(widget.window(), QPoint()), widget.size()};
}
