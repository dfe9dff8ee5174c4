/*
 * Converts between Euler angles in degrees and quaternions, and formats vectors and colours as
 * text. quatFromEuler and eulerFromQuat must keep the same order, Y * X * Z, or a rotation would
 * not survive the round trip.
 */
#include "engine/base/Math.h"

#include <cmath>
#include <cstdio>

namespace halvaro {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative angle can round to 360 itself; values that close become 0, so
  // the result stays below 360.
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}

std::string number(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::abs(f) < 1e-6f ? 0.0f : f);
  return buf;
}
}  // namespace

Quat quatAngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat quatFromEuler(const Vec3& d) {
  // The rightmost turn acts on a vector first: z, then x, then y.
  return quatAngleAxis(d.y, {0, 1, 0}) * quatAngleAxis(d.x, {1, 0, 0}) * quatAngleAxis(d.z, {0, 0, 1});
}

Vec3 eulerFromQuat(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major: R(row, col) = m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int r, int c) { return m[c][r]; };
  // Rounding can push the sine slightly past 1, where asin gives NaN.
  float sx = glm::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {  // gimbal lock: put the whole turn into y
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  return {wrapDegrees(x / kDegToRad), wrapDegrees(y / kDegToRad), wrapDegrees(z / kDegToRad)};
}

std::string toString(const Vec3& v) {
  return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

std::string toString(const Color32& c) {
  return "RGBA(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace halvaro
