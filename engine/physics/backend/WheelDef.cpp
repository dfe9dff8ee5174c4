/*
 * Checks a wheel description in a fixed order and returns the message for the first failure, or an
 * empty string. Numeric limits are written as negated comparisons so that NaN, for which they are
 * false, is refused too.
 */
#include "engine/physics/backend/WheelDef.h"

#include <cmath>

namespace halvaro::physics {

namespace {

// The field name is prefixed to each message so that the two curves can be told apart, as in
// "forwardFriction.stiffness must be >= 0".
std::string validate(const FrictionCurve& c, const std::string& field) {
  if (!(c.extremumSlip > 0)) return field + ".extremumSlip must be > 0";
  // Strictly greater keeps the two slips distinct: with extremumSlip 0.4, an asymptoteSlip of 0.4
  // is refused.
  if (!(c.asymptoteSlip > c.extremumSlip)) return field + ".asymptoteSlip must be > extremumSlip";
  if (!(c.extremumValue >= 0) || !(c.asymptoteValue >= 0)) return field + " values must be >= 0";
  if (!(c.stiffness >= 0)) return field + ".stiffness must be >= 0";
  return "";
}

}  // namespace

std::string validate(const WheelDef& w) {
  if (w.body.isNull()) return "body must be set";
  if (!isFinite(w.mount.position)) return "mount.position must be finite";
  if (!isFinite(w.center)) return "center must be finite";
  if (!(w.radius > 0)) return "radius must be > 0";
  if (!(w.mass > 0)) return "mass must be > 0";
  if (!(w.suspensionDistance >= 0)) return "suspensionDistance must be >= 0";
  if (!(w.spring >= 0)) return "spring must be >= 0";
  if (!(w.damper >= 0)) return "damper must be >= 0";
  if (!(w.targetPosition >= 0 && w.targetPosition <= 1)) return "targetPosition must be 0..1";
  if (std::string e = validate(w.forwardFriction, "forwardFriction"); !e.empty()) return e;
  if (std::string e = validate(w.sidewaysFriction, "sidewaysFriction"); !e.empty()) return e;
  return "";
}

}  // namespace halvaro::physics
