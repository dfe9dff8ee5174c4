// One constant-speed step towards a target: at most `maxStep` (speed x frame time)
// along the straight line, landing exactly on the target when it is closer than that.
#pragma once

#include "engine/base/Math.h"

namespace halvaro {

float moveTowards(float current, float target, float maxStep);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxStep);

}  // namespace halvaro
