#pragma once

#include <QColor>
#include <initializer_list>

namespace gesnpx {
inline namespace v1 {

// How far apart two colours stand for the eye: the contrast ratio of WCAG 2, from 1 (the same)
// to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// A line that marks a control's edge stands out at this ratio from what it stands on.
inline constexpr double kLineContrast = 3.0;

// The colour nearest to ground, on the way to ink, that stands out at kLineContrast from every
// colour of backgrounds; ink where none does.
QColor LineColour(const QColor& ground, const QColor& ink,
                  std::initializer_list<QColor> backgrounds);

}  // namespace v1
}  // namespace gesnpx
