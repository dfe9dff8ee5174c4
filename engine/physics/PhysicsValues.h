// The value types of the physics components' fields, and how scene files spell them:
//   checked numbers  2.5                      (the loader refuses one out of bounds)
//   AxisFlags        [true, false, true]      (x, y, z)
//   JointLimit       {"limit": 2, "bounciness": 0, "contactDistance": 0}
//   JointMotor       {"targetVelocity": 30, "force": 100, "freeSpin": false}
//   JointSpring      {"spring": 35000, "damper": 4500, "targetPosition": 0.5}
//   WheelFrictionCurve {"extremumSlip": 0.4, "extremumValue": 1, "asymptoteSlip": 0.8,
//                       "asymptoteValue": 0.5, "stiffness": 1}
// Keys left out of an object keep their defaults.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/backend/Backend.h"
#include "engine/scene/FieldTraits.h"

namespace halvaro {

using physics::AxisFlags;      // per world axis: true freezes it
using physics::JointMotion;    // Locked, Limited, Free
using WheelFrictionCurve = physics::FrictionCurve;

// Which numbers a checked field accepts.
enum class Bound { Positive, NonNegative, Fraction };

// A float field the scene loader checks; reads and writes like a float in code.
template <Bound B>
struct Checked {
  float value;
  Checked(float v = 0) : value(v) {}  // NOLINT: implicit on purpose
  operator float() const { return value; }
  static bool accepts(double v) {
    if (B == Bound::Positive) return v > 0;
    if (B == Bound::NonNegative) return v >= 0;
    return v >= 0 && v <= 1;
  }
  static const char* rule() { return B == Bound::Positive ? "> 0" : (B == Bound::NonNegative ? ">= 0" : "0..1"); }
};

// A vector whose three parts must all be > 0 (a box's size).
struct PositiveVec3 {
  Vec3 value;
  PositiveVec3(const Vec3& v = Vec3(1.0f)) : value(v) {}  // NOLINT: implicit on purpose
  operator Vec3() const { return value; }
};

// A soft limit: a distance (metres) or an angle (degrees), with its bounce.
struct JointLimit {
  float limit = 0.0f;
  float bounciness = 0.0f;       // 0..1
  float contactDistance = 0.0f;  // kept for authored data; limits act at the limit
  bool operator==(const JointLimit&) const = default;
};

// A hinge's motor: target speed in degrees per second, largest torque in N·m.
struct JointMotor {
  float targetVelocity = 0.0f;
  float force = 0.0f;
  bool freeSpin = false;
  bool operator==(const JointMotor&) const = default;
};

// A wheel's suspension spring.
struct JointSpring {
  float spring = 35000.0f;       // N/m
  float damper = 4500.0f;        // N·s/m
  float targetPosition = 0.5f;   // 0..1 of the travel where the spring is relaxed
  bool operator==(const JointSpring&) const = default;
};

// Reads the members of a JSON object into a struct by name, checking each is a number
// (or a boolean where the member is one); unknown keys are refused.
namespace detail {
struct NumberMember {
  const char* name;
  float* number = nullptr;
  bool* flag = nullptr;
  bool (*check)(double) = nullptr;
  const char* rule = nullptr;
};
std::string readMembers(const Json& j, std::vector<NumberMember> members);
}  // namespace detail

template <Bound B>
struct FieldTraits<Checked<B>> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return std::string("number ") + Checked<B>::rule(); }
  static std::string read(const Json& j, Checked<B>& v, LoadContext&) {
    float f = 0;
    if (!readFloat(j, &f)) return "expected a " + typeName() + " within float range";
    const double d = f;
    if (!Checked<B>::accepts(d)) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "must be %s, not %g", Checked<B>::rule(), d);
      return buf;
    }
    v.value = static_cast<float>(d);
    return "";
  }
  static Json write(const Checked<B>& v) { return v.value; }
};

template <>
struct FieldTraits<PositiveVec3> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "[x, y, z], each > 0"; }
  static std::string read(const Json& j, PositiveVec3& v, LoadContext& ctx);
  static Json write(const PositiveVec3& v) { return Json::array({v.value.x, v.value.y, v.value.z}); }
};

template <>
struct FieldTraits<AxisFlags> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "[x, y, z] of true or false"; }
  static std::string read(const Json& j, AxisFlags& v, LoadContext&);
  static Json write(const AxisFlags& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<JointLimit> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "{limit, bounciness, contactDistance}"; }
  static std::string read(const Json& j, JointLimit& v, LoadContext&);
  static Json write(const JointLimit& v) {
    return {{"limit", v.limit}, {"bounciness", v.bounciness}, {"contactDistance", v.contactDistance}};
  }
};

template <>
struct FieldTraits<JointMotor> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "{targetVelocity, force, freeSpin}"; }
  static std::string read(const Json& j, JointMotor& v, LoadContext&);
  static Json write(const JointMotor& v) {
    return {{"targetVelocity", v.targetVelocity}, {"force", v.force}, {"freeSpin", v.freeSpin}};
  }
};

template <>
struct FieldTraits<JointSpring> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "{spring, damper, targetPosition}"; }
  static std::string read(const Json& j, JointSpring& v, LoadContext&);
  static Json write(const JointSpring& v) {
    return {{"spring", v.spring}, {"damper", v.damper}, {"targetPosition", v.targetPosition}};
  }
};

template <>
struct FieldTraits<WheelFrictionCurve> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "{extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness}"; }
  static std::string read(const Json& j, WheelFrictionCurve& v, LoadContext&);
  static Json write(const WheelFrictionCurve& v) {
    return {{"extremumSlip", v.extremumSlip}, {"extremumValue", v.extremumValue}, {"asymptoteSlip", v.asymptoteSlip},
            {"asymptoteValue", v.asymptoteValue}, {"stiffness", v.stiffness}};
  }
};

// Names of the joint motions in scene files.
inline std::vector<std::pair<std::string, JointMotion>> jointMotionNames() {
  return {{"Locked", JointMotion::Locked}, {"Limited", JointMotion::Limited}, {"Free", JointMotion::Free}};
}

}  // namespace halvaro
