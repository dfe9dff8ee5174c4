/*
 * Builds a sphere from the radius times the largest absolute world scale, so radius 0.5 at scale
 * (1, -3, 2) gives a sphere of radius 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PrimitiveScale.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

physics::ShapeDef SphereCollider::shape(const Vec3& scale) const {
  return physics::ShapeDef::sphere(radius * largest(scale));
}

void SphereCollider::describe(ClassInfo<SphereCollider>& c) {
  describeCommon(c);
  c.field("radius", &SphereCollider::radius);
}

}  // namespace halvaro
