/*
 * Checks joint definitions and returns the first problem as text naming the field, or an empty
 * string when there is none; both overloads run the shared body and anchor checks first.
 */
#include "engine/physics/backend/JointDef.h"

#include <cmath>

namespace halvaro::physics {

namespace {

std::string validateCommon(BodyId body, const Vec3& anchor, const Vec3& connectedAnchor) {
  if (body.isNull()) return "body must be set";
  if (!isFinite(anchor)) return "anchor must be finite";
  if (!isFinite(connectedAnchor)) return "connectedAnchor must be finite";
  return "";
}

}  // namespace

std::string validate(const ConfigurableJointDef& j) {
  if (std::string e = validateCommon(j.body, j.anchor, j.connectedAnchor); !e.empty()) return e;
  // Written as a negated test so that NaN, for which such comparisons are false, is refused too.
  if (!(j.linearLimit.limit >= 0)) return "linearLimit.limit must be >= 0";
  if (!(j.linearLimit.bounciness >= 0 && j.linearLimit.bounciness <= 1)) return "linearLimit.bounciness must be 0..1";
  static const char* kAxis[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    const AngularLimit& a = j.angularLimits[i];
    const std::string field = std::string("angularLimits[") + kAxis[i] + "]";
    if (!(a.low <= a.high)) return field + ".low must be <= high";
    // With low <= high already known, testing one end each way keeps both inside the range:
    // -190..10 fails on low, 10..190 on high.
    if (!(a.low >= -180 && a.high <= 180)) return field + " must lie within -180..180 degrees";
    if (!(a.bounciness >= 0 && a.bounciness <= 1)) return field + ".bounciness must be 0..1";
  }
  return "";
}

std::string validate(const HingeJointDef& j) {
  if (std::string e = validateCommon(j.body, j.anchor, j.connectedAnchor); !e.empty()) return e;
  if (!isFinite(j.axis) || glm::length(j.axis) < 1e-6f) return "axis must be a non-zero vector";
  if (!std::isfinite(j.motor.targetVelocity)) return "motor.targetVelocity must be finite";
  if (!(j.motor.force >= 0)) return "motor.force must be >= 0";
  return "";
}

}  // namespace halvaro::physics
