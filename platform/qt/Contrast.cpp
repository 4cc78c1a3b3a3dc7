/*
 * Measures the contrast of two colours and mixes a line colour that shows against given
 * backgrounds. LineColour steps from ground towards ink and returns the first mix that passes
 * ContrastRatio, which compares linear-light luminances.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace gesnpx {
inline namespace v1 {

namespace {

constexpr int kSteps = 20;  // of the way from ground to ink

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
         0.0722 * Linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
  const double one = Luminance(first);
  const double other = Luminance(second);
  // The lighter colour goes on top, so argument order does not matter; black and white give 1.05 /
  // 0.05 = 21.
  return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor LineColour(const QColor& ground, const QColor& ink,
                  std::initializer_list<QColor> backgrounds) {
  // Steps 1 to 19 mix in 5% to 95% ink. From white to black against white, step 9, grey 0.55,
  // passes first, at about 3.35.
  for (int step = 1; step < kSteps; ++step) {
    const double part = static_cast<double>(step) / kSteps;
    const QColor blend = QColor::fromRgbF(
        static_cast<float>(ground.redF() + (ink.redF() - ground.redF()) * part),
        static_cast<float>(ground.greenF() + (ink.greenF() - ground.greenF()) * part),
        static_cast<float>(ground.blueF() + (ink.blueF() - ground.blueF()) * part));
    if (std::ranges::all_of(backgrounds, [&](const QColor& background) {
          return ContrastRatio(blend, background) >= kLineContrast;
        })) {
      return blend;
    }
  }
  return ink;
}

}  // namespace v1
}  // namespace gesnpx
