/*
 * Casts a ray from the target out to the wanted position and, at the first hit on a body other
 * than `own`, draws the position back towards the target.
 */
#include "cameras/ViewClearance.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace halvaro {

Vec3 clearView(Scene& scene, const Vec3& target, const Vec3& desired, const Object* own, float margin,
               float minHeight) {
  Vec3 at = desired;
  const Vec3 line = desired - target;
  const float length = glm::length(line);
  if (auto* physics = scene.system<PhysicsWorld>(); physics && length > 1e-3f) {
    const Vec3 dir = line / length;
    // The machine looked at does not hide itself: its own colliders are passed through.
    float from = 0;
    for (int i = 0; i < 16 && from < length; ++i) {
      auto hit = physics->raycast(target + dir * from, dir, length - from);
      if (!hit) break;
      const float d = from + hit->distance;
      if (own && hit->bodyObject.get() == own) {
        // Restarts 2 cm past the own surface, so the next ray does not meet it again.
        from = d + 0.02f;
        continue;
      }
      // A hit at 5 m with the default margin gives 4.7 m; one at 0.6 m gives the floor of 0.5 m.
      at = target + dir * std::max(d - margin, 0.5f);
      break;
    }
  }
  at.y = std::max(at.y, minHeight);
  return at;
}

}  // namespace halvaro
