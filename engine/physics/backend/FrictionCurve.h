// A tyre's friction as a function of slip: it rises to an extremum and falls to an
// asymptote. Values are friction coefficients (force / load), scaled by stiffness.
#pragma once

namespace halvaro::physics {

struct FrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  static FrictionCurve forwardDefault() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
  static FrictionCurve sidewaysDefault() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

  // Coefficient at |slip|: 0 at 0, extremumValue at extremumSlip, a smooth fall to
  // asymptoteValue at asymptoteSlip and flat beyond; times stiffness.
  float evaluate(float slip) const;
  // What the tyre may give before it slides: the coefficient while |slip| is within the
  // extremum (the tyre grips), else the curve's value (it slides).
  float gripLimit(float slip) const;
  friend bool operator==(const FrictionCurve&, const FrictionCurve&) = default;
};

}  // namespace halvaro::physics
