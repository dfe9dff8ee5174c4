// Rotations from Euler angles in degrees, as the engine turns them (z, then x, then y):
// quatFromEuler and eulerFromQuat come from the engine's math, and a short form here.
#pragma once

#include "engine/base/Math.h"

namespace halvaro {

// The local rotation of Euler angles (x, y, z) in degrees.
inline Quat eulerRotation(float x, float y, float z) { return quatFromEuler(Vec3(x, y, z)); }

}  // namespace halvaro
