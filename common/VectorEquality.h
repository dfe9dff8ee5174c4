// Two positions or directions count as equal when they are less than 1e-5 apart
// (the squared length of their difference is below 1e-10).
#pragma once

#include "engine/base/Math.h"

namespace halvaro {

inline constexpr float kVectorEqualitySquared = 1e-10f;

inline bool vectorsEqual(const Vec3& a, const Vec3& b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < kVectorEqualitySquared;
}

}  // namespace halvaro
