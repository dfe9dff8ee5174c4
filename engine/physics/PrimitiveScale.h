// How an object's world scale sizes a collider (internal to the component layer).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace halvaro {

inline Vec3 absolute(const Vec3& s) { return Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }
// A round shape stays round: its radius takes the largest of the scales across it.
inline float acrossY(const Vec3& s) { return std::max(std::fabs(s.x), std::fabs(s.z)); }
inline float largest(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace halvaro
