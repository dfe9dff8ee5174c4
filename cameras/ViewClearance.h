// Keeps a view out of the ground and out of what stands between it and what it looks
// at (a building, the boom): the camera is pulled in towards its target instead.
#pragma once

#include "engine/base/Math.h"

namespace halvaro {

class Object;
class Scene;

// Where a camera wanted at `desired`, looking at `target`, may stand: short of the first
// collider on the line between them by `margin` metres, and at least `minHeight` metres
// above the world's ground plane. The colliders of the body of `own` (the machine
// looked at) are not in the way.
Vec3 clearView(Scene& scene, const Vec3& target, const Vec3& desired, const Object* own = nullptr,
               float margin = 0.3f, float minHeight = 0.6f);

}  // namespace halvaro
