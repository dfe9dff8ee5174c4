/*
 * Reads the physics value types from scene JSON, returning an empty string on success and a
 * message otherwise. The struct readers share one pattern: copy the current value, let readMembers
 * overwrite the members named in the JSON, and assign the copy back only if there was no error. So
 * a refused object leaves the target as it was, and a key left out keeps the value it had.
 */
#include "engine/physics/PhysicsValues.h"

#include <cmath>

namespace halvaro {

namespace {
// For numbers where a negative value has a meaning, such as a motor's direction.
bool any(double) { return true; }
bool nonNegative(double v) { return v >= 0; }
bool positive(double v) { return v > 0; }
bool fraction(double v) { return v >= 0 && v <= 1; }
}  // namespace

// Writes members as it goes, so an error at the third key leaves the first two already written.
// Callers must therefore pass pointers into a scratch copy.
std::string detail::readMembers(const Json& j, std::vector<NumberMember> members) {
  if (!j.is_object()) return "expected an object";
  for (auto& [key, value] : j.items()) {
    NumberMember* m = nullptr;
    for (NumberMember& candidate : members)
      if (key == candidate.name) m = &candidate;
    if (!m) return "unknown key \"" + key + "\"";
    // A member has either a flag or a number to write to; the flag decides which kind of JSON
    // value is accepted.
    if (m->flag) {
      if (!value.is_boolean()) return "\"" + key + "\": expected true or false";
      *m->flag = value.get<bool>();
      continue;
    }
    float f = 0;
    if (!readFloat(value, &f)) return "\"" + key + "\": expected a number within float range";
    // The check sees the float that will be stored, not the JSON number. A check that can fail
    // needs a rule, which is appended here; `any` cannot fail, so its rule may be null.
    if (m->check && !m->check(f)) return "\"" + key + "\": must be " + m->rule;
    *m->number = f;
  }
  return "";
}

std::string FieldTraits<PositiveVec3>::read(const Json& j, PositiveVec3& v, LoadContext& ctx) {
  Vec3 read;
  if (std::string e = FieldTraits<Vec3>::read(j, read, ctx); !e.empty()) return e;
  // Written as a negated "all > 0" so that a NaN part is refused as well.
  if (!(read.x > 0 && read.y > 0 && read.z > 0)) return "every part must be > 0";
  v.value = read;
  return "";
}

std::string FieldTraits<AxisFlags>::read(const Json& j, AxisFlags& v, LoadContext&) {
  // The size is tested before the elements, as indexing a const array past its end is undefined.
  if (!j.is_array() || j.size() != 3 || !j[0].is_boolean() || !j[1].is_boolean() || !j[2].is_boolean())
    return "expected " + typeName();
  v = AxisFlags{j[0].get<bool>(), j[1].get<bool>(), j[2].get<bool>()};
  return "";
}

std::string FieldTraits<JointLimit>::read(const Json& j, JointLimit& v, LoadContext&) {
  JointLimit out = v;
  std::string e = detail::readMembers(j, {{"limit", &out.limit, nullptr, any, nullptr},
                                          {"bounciness", &out.bounciness, nullptr, fraction, "0..1"},
                                          {"contactDistance", &out.contactDistance, nullptr, nonNegative, ">= 0"}});
  if (e.empty()) v = out;
  return e;
}

std::string FieldTraits<JointMotor>::read(const Json& j, JointMotor& v, LoadContext&) {
  JointMotor out = v;
  std::string e = detail::readMembers(j, {{"targetVelocity", &out.targetVelocity, nullptr, any, nullptr},
                                          {"force", &out.force, nullptr, nonNegative, ">= 0"},
                                          {"freeSpin", nullptr, &out.freeSpin, nullptr, nullptr}});
  if (e.empty()) v = out;
  return e;
}

std::string FieldTraits<JointSpring>::read(const Json& j, JointSpring& v, LoadContext&) {
  JointSpring out = v;
  std::string e = detail::readMembers(j, {{"spring", &out.spring, nullptr, nonNegative, ">= 0"},
                                          {"damper", &out.damper, nullptr, nonNegative, ">= 0"},
                                          {"targetPosition", &out.targetPosition, nullptr, fraction, "0..1"}});
  if (e.empty()) v = out;
  return e;
}

std::string FieldTraits<WheelFrictionCurve>::read(const Json& j, WheelFrictionCurve& v, LoadContext&) {
  WheelFrictionCurve out = v;
  std::string e = detail::readMembers(j, {{"extremumSlip", &out.extremumSlip, nullptr, positive, "> 0"},
                                          {"extremumValue", &out.extremumValue, nullptr, nonNegative, ">= 0"},
                                          {"asymptoteSlip", &out.asymptoteSlip, nullptr, positive, "> 0"},
                                          {"asymptoteValue", &out.asymptoteValue, nullptr, nonNegative, ">= 0"},
                                          {"stiffness", &out.stiffness, nullptr, nonNegative, ">= 0"}});
  // Compares the merged curve, so a file that gives one slip is held against the other's present
  // value. With extremumSlip 0.4, an asymptoteSlip of 0.4 is refused and 0.8 passes.
  if (e.empty() && !(out.asymptoteSlip > out.extremumSlip)) e = "asymptoteSlip must be above extremumSlip";
  if (e.empty()) v = out;
  return e;
}

}  // namespace halvaro
