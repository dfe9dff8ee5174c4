// A capsule along the object's Y: two half-spheres joined by a cylinder.
#pragma once

#include "engine/physics/Collider.h"

namespace halvaro {

class CapsuleCollider : public Collider {
 public:
  Checked<Bound::Positive> radius = 0.5f;  // metres
  Checked<Bound::Positive> height = 2.0f;  // metres, tip to tip

  static void describe(ClassInfo<CapsuleCollider>& c);

 protected:
  friend class PhysicsWorld;  // reads sizeKey without a virtual call
  physics::ShapeDef shape(const Vec3& scale) const override;
  Vec3 sizeKey() const override { return Vec3(float(radius), float(height), 0.0f); }
};

}  // namespace halvaro
