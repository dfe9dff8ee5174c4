/*
 * Both overloads return the target itself once it is within reach, so callers may test arrival by
 * equality.
 */
#include "common/MoveTowards.h"

#include <cmath>

namespace halvaro {

float moveTowards(float current, float target, float maxStep) {
  float gap = target - current;
  if (std::abs(gap) <= maxStep) return target;
  return current + (gap > 0 ? maxStep : -maxStep);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxStep) {
  Vec3 gap = target - current;
  float length = glm::length(gap);
  // The zero test keeps a negative maxStep from dividing by zero.
  if (length <= maxStep || length == 0.0f) return target;
  return current + gap / length * maxStep;
}

}  // namespace halvaro
