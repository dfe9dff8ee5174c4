/*
 * Gives the physics world a capsule shape sized by the object's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PrimitiveScale.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

physics::ShapeDef CapsuleCollider::shape(const Vec3& scale) const {
  // fabs keeps a mirrored object's height positive: 2 m at scale -1.5 gives 3.
  return physics::ShapeDef::capsule(radius * acrossY(scale), height * std::fabs(scale.y));
}

void CapsuleCollider::describe(ClassInfo<CapsuleCollider>& c) {
  describeCommon(c);
  c.field("radius", &CapsuleCollider::radius);
  c.field("height", &CapsuleCollider::height);
}

}  // namespace halvaro
