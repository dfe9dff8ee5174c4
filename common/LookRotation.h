// A rotation whose forward axis (+z) points along `forward` and whose up axis (+y) leans
// towards `upHint`. When the two are parallel the shortest turn from +z to `forward`
// is taken; a zero `forward` gives no rotation.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace halvaro {

inline Quat lookRotation(const Vec3& forward, const Vec3& upHint) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / length;
  Vec3 right = glm::cross(upHint, f);
  if (glm::length(right) < 1e-6f) {
    // Straight up or down the hint: the shortest turn from +z (a half turn about y for -z).
    const Vec3 axis = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(axis) < 1e-6f) return f.z > 0 ? Quat(1, 0, 0, 0) : Quat(0, 0, 1, 0);
    return glm::angleAxis(std::acos(std::clamp(f.z, -1.0f, 1.0f)), glm::normalize(axis));
  }
  right = glm::normalize(right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

}  // namespace halvaro
