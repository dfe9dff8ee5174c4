// A box: size in metres (the object's scale multiplies it).
#pragma once

#include "engine/physics/Collider.h"

namespace halvaro {

class BoxCollider : public Collider {
 public:
  PositiveVec3 size = Vec3(1.0f);  // metres, full lengths along x, y, z

  static void describe(ClassInfo<BoxCollider>& c);

 protected:
  friend class PhysicsWorld;  // reads sizeKey without a virtual call
  physics::ShapeDef shape(const Vec3& scale) const override;
  Vec3 sizeKey() const override { return size.value; }
};

}  // namespace halvaro
