// A sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace halvaro {

class SphereCollider : public Collider {
 public:
  Checked<Bound::Positive> radius = 0.5f;  // metres

  static void describe(ClassInfo<SphereCollider>& c);

 protected:
  friend class PhysicsWorld;  // reads sizeKey without a virtual call
  physics::ShapeDef shape(const Vec3& scale) const override;
  Vec3 sizeKey() const override { return Vec3(float(radius), 0.0f, 0.0f); }
};

}  // namespace halvaro
