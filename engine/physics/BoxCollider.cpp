/*
 * Gives the physics world a box shape sized by the object's scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PrimitiveScale.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

physics::ShapeDef BoxCollider::shape(const Vec3& scale) const {
  // Half lengths: 2 m at scale 1 becomes 1.
  return physics::ShapeDef::box(0.5f * size.value * absolute(scale));
}

void BoxCollider::describe(ClassInfo<BoxCollider>& c) {
  describeCommon(c);
  c.field("size", &BoxCollider::size);
}

}  // namespace halvaro
