/*
 * Builds a cylinder whose two sizes scale separately.
 */
#include "engine/physics/CylinderCollider.h"

#include "engine/physics/PrimitiveScale.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

physics::ShapeDef CylinderCollider::shape(const Vec3& scale) const {
  // A mirrored object still gets a positive height: height 2 at scale.y -1.5 gives 3.
  return physics::ShapeDef::cylinder(radius * acrossY(scale), height * std::fabs(scale.y));
}

void CylinderCollider::describe(ClassInfo<CylinderCollider>& c) {
  describeCommon(c);
  c.field("radius", &CylinderCollider::radius);
  c.field("height", &CylinderCollider::height);
}

}  // namespace halvaro
