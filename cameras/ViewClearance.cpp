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
        from = d + 0.02f;
        continue;
      }
      at = target + dir * std::max(d - margin, 0.5f);
      break;
    }
  }
  at.y = std::max(at.y, minHeight);
  return at;
}

Quat lookRotation(const Vec3& from, const Vec3& to) {
  Vec3 f = to - from;
  if (glm::length(f) < 1e-5f) return Quat(1, 0, 0, 0);
  f = glm::normalize(f);
  const float yaw = glm::degrees(std::atan2(f.x, f.z));
  const float pitch = glm::degrees(-std::asin(std::clamp(f.y, -1.0f, 1.0f)));
  return quatFromEuler(Vec3(pitch, yaw, 0));
}

}  // namespace halvaro
