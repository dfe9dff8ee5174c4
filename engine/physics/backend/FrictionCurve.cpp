/*
 * Evaluates a tyre's friction curve in three pieces: an eased rise, an eased fall and a flat tail.
 */
#include "engine/physics/backend/FrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace halvaro::physics {

namespace {
// Smoothstep from a to b as t goes 0..1.
float ease(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t * t * (3.0f - 2.0f * t);
}
}  // namespace

float FrictionCurve::evaluate(float slip) const {
  const float s = std::fabs(slip);
  float value;
  // With the forward defaults, slip 0.6 is halfway down the fall and gives 0.75; an asymptoteSlip
  // at or below extremumSlip skips that branch and its division.
  if (s <= extremumSlip)
    value = extremumSlip > 0 ? ease(0.0f, extremumValue, s / extremumSlip) : extremumValue;
  else if (s < asymptoteSlip)
    value = ease(extremumValue, asymptoteValue, (s - extremumSlip) / (asymptoteSlip - extremumSlip));
  else
    value = asymptoteValue;
  return value * stiffness;
}

float FrictionCurve::gripLimit(float slip) const {
  return std::fabs(slip) <= extremumSlip ? extremumValue * stiffness : evaluate(slip);
}

}  // namespace halvaro::physics
